// The invitation manager's text rules: the cookie text of an InviteAcceptedDataBlob and the first
// line of a greeting.
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/tests/InvitationManagerTestPeer.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using core::InvitationManager;

TEST(InvitationManagerTest, CookieTextReversesTheBytes) {
    struct Row {
        std::uint32_t cookie;
        char const* text;
    } const rows[] = {{1, "16777216"}, {255, "-16777216"}, {0x01020304, "67305985"}, {0, "0"}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.text, InvitationManager::cookieText(row.cookie));
        std::uint32_t parsed = 0;
        EXPECT_TRUE(InvitationManager::parseCookieText(row.text, parsed));
        EXPECT_EQ(row.cookie, parsed);
    }
    std::uint32_t parsed = 7;
    EXPECT_TRUE(InvitationManager::parseCookieText("+16777216", parsed));
    EXPECT_EQ(1u, parsed);
    for (char const* bad : {"", "-", "+", "abc", "12a", "2147483648", "-2147483649", " 1", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InvitationManager::parseCookieText(bad, parsed));
    }
}

TEST(InvitationManagerTest, FirstLineEndsAtTheFirstLineBreak) {
    struct Row {
        std::string text;
        std::string line;
    } const rows[] = {
        {"hello\nworld", "hello"},
        {"hello\r\nworld", "hello"},
        {"a\xE2\x80\x8B"
         "b\nc",
         "a"},
        {"no break", "no break"},
        {"\nfirst empty", ""},
        {"\xE2\x80\x8Bx", ""},
    };
    for (Row const& row : rows)
        EXPECT_EQ(row.line, pav::core::InvitationManagerTestPeer::firstLine(row.text)) << row.text;
}

}  // namespace
}  // namespace pav::test
