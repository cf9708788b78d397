#include "pavui/invitations/recipientTexts.h"

#include <QtCore/QRegularExpression>

namespace pavui {

bool isPinText(const QString& text) {
    if (text.size() != 8) return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

bool isEmailAddress(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("\\A[_A-Za-z0-9-]+(\\.[_A-Za-z0-9-]+)*@[A-Za-z0-9]+(\\.[A-Za-z0-9]+)*(\\.[A-Za-z]{2,})\\z"));
    return pattern.match(text).hasMatch();
}

bool isPhoneNumber(const QString& text) {
    QString digits = text;
    for (const QChar c : {QChar(u'('), QChar(u')'), QChar(u'-'), QChar(u'+'), QChar(u' '), QChar(0x200B)})
        digits.remove(c);
    bool ok = false;
    digits.toLongLong(&ok, 10);
    if (!ok) return false;
    const int open = text.indexOf(QLatin1Char('('));
    if (open < 0) return true;
    const int close = text.indexOf(QLatin1Char(')'));
    return close >= 0 && open < close;
}

}  // namespace pavui
