#include "pavui/invitations/validators.h"

#include <QtCore/QRegularExpression>

namespace pavui {

bool isValidPin(const QString& text) {
    bool ok = false;
    text.toUInt(&ok, 16);
    return text.size() == 8 && ok;
}

bool isValidEmail(const QString& text) {
    static const QRegularExpression st_email(
        QStringLiteral(R"(\A(?:[_A-Za-z0-9-]+(\.[_A-Za-z0-9-]+)*@[A-Za-z0-9]+(\.[A-Za-z0-9]+)*(\.[A-Za-z]{2,}))\z)"));
    return st_email.match(text).hasMatch();
}

bool isValidPhoneNumber(const QString& text) {
    const int open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = text.indexOf(QLatin1Char(')'));
        if (close < 0 || open > close) return false;
    }
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[()\\-+ \\x{200B}]")));
    bool ok = false;
    // Refuses what does not fit rather than wrapping.
    digits.toLongLong(&ok, 10);
    return ok;
}

}  // namespace pavui
