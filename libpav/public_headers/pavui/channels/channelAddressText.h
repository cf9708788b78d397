// A channel's address as shown on its pages: street, city and the country's name, each only when
// not empty, one per line.
#ifndef PAVUI_CHANNELADDRESSTEXT_H
#define PAVUI_CHANNELADDRESSTEXT_H

#include <QtCore/QString>

namespace pav {
class Location;
}

namespace pavui {

QString channelAddressText(const pav::Location& location);

}  // namespace pavui

#endif
