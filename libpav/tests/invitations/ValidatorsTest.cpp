// The three identifier checks as one table of typed texts.
#include "pavui/invitations/validators.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

enum Check { Pin, Email, Phone };

struct Case {
    Check check;
    const char* text;  // UTF-8
    bool valid;
};

const Case st_cases[] = {
    {Pin, "2a3B4c5D", true},
    {Pin, "FFFFFFFF", true},
    {Pin, "2a3b4c5", false},
    {Pin, "2a3b4c5g", false},
    {Pin, "2a3b4c5d0", false},
    {Pin, "", false},
    {Email, "ann.lee-x@mail.example.com", true},
    {Email, "a_b@c.de", true},
    {Email, "ann@example.c", false},
    {Email, "ann@@example.com", false},
    {Email, "ann@example.com\n", false},
    {Email, "ann example@example.com", false},
    {Email, "ANN@EXAMPLE.COM", true},
    {Phone, "+1 (555) 123-4567", true},
    {Phone,
     "555\xe2\x80\x8b"
     "1234",
     true},
    {Phone, "+1 )555( 123-4567", false},
    {Phone, "+1 (555 123-4567", false},
    {Phone, "", false},
    {Phone, "()- +", false},
    {Phone, "555-12a4", false},
    {Phone, "9223372036854775807", true},
    {Phone, "9223372036854775808", false},
    {Phone, "+99999999999999999999", false},
};

TEST(ValidatorsTest, EachTextAsTheTableSays) {
    for (const Case& c : st_cases) {
        const QString text = QString::fromUtf8(c.text);
        const bool valid = c.check == Pin     ? isValidPin(text)
                           : c.check == Email ? isValidEmail(text)
                                              : isValidPhoneNumber(text);
        EXPECT_EQ(valid, c.valid) << c.check << " " << c.text;
    }
}

}  // namespace
}  // namespace pavui
