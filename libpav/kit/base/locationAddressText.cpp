#include "pavui/locationAddressText.h"

#include "pav/Location.h"
#include "pavui/CountryUtil.h"

#include <QtCore/QStringList>

namespace pavui {

QString locationAddressText(const pav::Location& location) {
    QStringList lines;
    for (const QString& part : {location.street(), location.city(), location.state(), location.postalCode()})
        if (!part.isEmpty()) lines << part;
    // The country table is large: built only for a code, and only for this call.
    if (const QString code = location.country(); !code.isEmpty())
        if (const QString country = CountryUtil().countryName(code); !country.isEmpty()) lines << country;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace pavui
