// The address of a shared location as lines of text.
#ifndef PAVUI_LOCATIONADDRESSTEXT_H
#define PAVUI_LOCATIONADDRESSTEXT_H

#include <QtCore/QString>

namespace pav {
class Location;
}

namespace pavui {

// Street, city, state and postal code when not empty, one a line, then the English name of the
// two-letter country code.
QString locationAddressText(const pav::Location& location);

}  // namespace pavui

#endif
