// A place the user picks on the platform's map for a channel form.
#ifndef PAVUI_CHANNELPLACE_H
#define PAVUI_CHANNELPLACE_H

#include "pav/Location.h"

#include <QtCore/QString>

namespace pavui {

struct ChannelPlace {
    // Latitude, longitude, altitude and horizontal accuracy as text (6 significant digits; an
    // unknown altitude reads "0", an unknown accuracy "3000"); nothing else.
    pav::Location coordinates;
    QString street;
    QString city;
};

// Shows the place picker; false when the user picked none.
bool pickChannelPlace(ChannelPlace& place);

}  // namespace pavui

#endif
