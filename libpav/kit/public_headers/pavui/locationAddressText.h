// The address of a shared location as lines of text.
#ifndef PAVUI_LOCATIONADDRESSTEXT_H
#define PAVUI_LOCATIONADDRESSTEXT_H

#include <QtCore/QString>

namespace pav {
class Location;
}

namespace pavui {

// Street, city, state, postal code and the country's name from the country table, one a line; empty
// parts and a country code the table lacks add nothing.
QString locationAddressText(const pav::Location& location);

}  // namespace pavui

#endif
