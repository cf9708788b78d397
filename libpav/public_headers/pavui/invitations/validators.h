// Checks of identifiers the user types on the invitation pages; each answers whether the text is valid.
#ifndef PAVUI_VALIDATORS_H
#define PAVUI_VALIDATORS_H

#include <QtCore/QString>

namespace pavui {

// Exactly eight characters that parse as an unsigned hexadecimal number.
bool isValidPin(const QString& text);
// The whole text is an e-mail address of the accepted shape (case-sensitive).
bool isValidEmail(const QString& text);
// Without brackets, dashes, plus signs, blanks and zero-width spaces, a decimal number that fits in
// a signed 64-bit integer; a "(" needs a later ")".
bool isValidPhoneNumber(const QString& text);

}  // namespace pavui

#endif
