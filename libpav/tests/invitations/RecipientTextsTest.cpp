// The recognisers of typed recipients: PINs, e-mail addresses and phone numbers.
#include "pavui/invitations/recipientTexts.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

struct Case {
    const char* text;
    bool pin;
    bool email;
    bool phone;
};

TEST(RecipientTexts, EachTextIsRecognisedAsWhatItIs) {
    const Case cases[] = {
        {"2a3b4c5d", true, false, false},
        {"2A3B4C5D", true, false, false},
        {"12345678", true, false, true},
        {"2a3b4c5", false, false, false},
        {"2a3b4c5d0", false, false, false},
        {"2a3b4c5g", false, false, false},
        {"Ann.Lee@Example.com", false, true, false},
        {"a_b-c@mail.example.org", false, true, false},
        {"ann@example", false, false, false},
        {"ann@example.c", false, false, false},
        {"ann@example.c0m", false, false, false},
        {"ann lee@example.com", false, false, false},
        {"ann@example.com\n", false, false, false},
        {"+1 (555) 123-4567", false, false, true},
        {"555\u200b1234", false, false, true},
        {"555 1234", false, false, true},
        {"(555 1234", false, false, false},
        {")555( 1234", false, false, false},
        {"555-12a4", false, false, false},
        {"99999999999999999999", false, false, false},
        {"", false, false, false},
        {"()-+", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isPinText(text), c.pin);
        EXPECT_EQ(isEmailAddress(text), c.email);
        EXPECT_EQ(isPhoneNumber(text), c.phone);
    }
}

}  // namespace
}  // namespace pavui
