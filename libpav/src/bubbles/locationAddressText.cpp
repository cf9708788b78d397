#include "pavui/locationAddressText.h"

#include "pav/Location.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>

namespace pavui {

namespace {

// The English name of a two-letter country code; empty for a code no locale has.
QString prv_countryName(const QString& code) {
    const QString suffix = QLatin1Char('_') + code;
    QLocale locale(QStringLiteral("en") + suffix);
    if (!locale.name().endsWith(suffix)) {
        const auto all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry);
        auto found = std::find_if(all.begin(), all.end(), [&](const QLocale& l) { return l.name().endsWith(suffix); });
        if (found == all.end()) return QString();
        locale = *found;
    }
    return QLocale::countryToString(locale.country());
}

}  // namespace

QString locationAddressText(const pav::Location& location) {
    QStringList lines;
    for (const QString& field : {location.street(), location.city(), location.state(), location.postalCode()})
        if (!field.isEmpty()) lines << field;
    const QString country = location.country().isEmpty() ? QString() : prv_countryName(location.country());
    if (!country.isEmpty()) lines << country;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace pavui
