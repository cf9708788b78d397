#include "pavui/channels/channelAddressText.h"

#include "pav/Location.h"
#include "pavui/CountryUtil.h"

#include <QtCore/QStringList>

namespace pavui {

QString channelAddressText(const pav::Location& location) {
    QStringList lines;
    const QString country = CountryUtil().countryName(location.country());
    for (const QString& line : {location.street(), location.city(), country})
        if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace pavui
