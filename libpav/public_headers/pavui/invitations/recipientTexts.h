// Recognisers of the texts a user types as an invitation recipient.
#ifndef PAVUI_RECIPIENTTEXTS_H
#define PAVUI_RECIPIENTTEXTS_H

#include <QtCore/QString>

namespace pavui {

// Exactly eight hexadecimal digits, any case.
bool isPinText(const QString& text);
// An address as name@domain.tld, matched case-sensitively; the top-level part holds 2+ letters.
bool isEmailAddress(const QString& text);
// Digits (a 64-bit decimal number) once "(", ")", "-", "+", spaces and zero-width spaces are
// removed; a "(" must come before the first ")".
bool isPhoneNumber(const QString& text);

}  // namespace pavui

#endif
