#include "pavui/profile/profileTexts.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

namespace pavui {
namespace {

const QRegularExpression& prv_emoticons() {
    static const QRegularExpression pattern(QStringLiteral(
        R"((:\)|:-\)|:D|:-D|:d|:-d|:P|:-P|:p|:-p|:\(|:-\(|:'\(|:O|:-O|:o|:-o|:\/|:-\/|:\]X|:\]x|:\]Y|:\]y|:X|:x|:\||:>|:->|:S|:-S|:s|:-s|:\$|:-\$|:&|:-&|:\*|:-\*))"));
    return pattern;
}

}  // namespace

QString rewriteNameEmoticons(const QString& name) {
    QString out = name;
    int from = 0;
    while (from < out.size()) {
        const QRegularExpressionMatch match = prv_emoticons().match(out, from);
        if (!match.hasMatch()) break;
        out[match.capturedStart()] = QLatin1Char('=');
        from = match.capturedStart() + 1;
    }
    return out;
}

NameError displayNameError(const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral("[:,]"));
    const QString rewritten = rewriteNameEmoticons(name);
    if (forbidden.match(rewritten).hasMatch()) return NameError::ColonOrComma;
    if (rewritten.trimmed().isEmpty()) return NameError::Empty;
    return NameError::None;
}

QString locationCountryName(const QString& countryCode) {
    // Every country the locales know, by its code, once.
    static const QHash<QString, QString> st_names = [] {
        QHash<QString, QString> names;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry))
            names.insert(locale.name().section(QLatin1Char('_'), -1), QLocale::countryToString(locale.country()));
        return names;
    }();
    return st_names.value(countryCode.toUpper(), countryCode);
}

QString locationFlagText(const QString& countryCode) {
    if (countryCode == QLatin1String("GB")) return QStringLiteral("*UK*");
    return QLatin1Char('*') + countryCode + QLatin1Char('*');
}

}  // namespace pavui
