// Header lines in the log: credentials show as their length only.
#include "runtime/http/detail/headerLines.h"

#include <gtest/gtest.h>
#include <sstream>

namespace pav::testing {
namespace {

TEST(HttpHeaderLinesTest, SecretValuesAreReplacedByTheirLength) {
    struct Case {
        char const* line;
        char const* logged;
    };
    Case const cases[] = {
        {"Authorization: Basic dXNlcjpzZWNyZXQ=", "Authorization: *** (22 bytes)"},
        {"X-WMID-Token: abc\r\n", "X-WMID-Token: *** (3 bytes)\r\n"},
        {"x-veridia-auth:  12345 ", "x-veridia-auth: *** (5 bytes)"},
        {"Set-Cookie: id=1; Path=/\r\n", "Set-Cookie: *** (12 bytes)\r\n"},
        {"Proxy-Authorization: x", "Proxy-Authorization: *** (1 bytes)"},
        {"X-Session-Id: s", "X-Session-Id: *** (1 bytes)"},
        {"X-Token:", "X-Token:"},
        {"Content-Type: text/plain\r\n", "Content-Type: text/plain\r\n"},
        {"X-PAVChannels-Client: pav", "X-PAVChannels-Client: pav"},
        {"HTTP/1.1 401 Unauthorized\r\n", "HTTP/1.1 401 Unauthorized\r\n"},
        {"no colon token", "no colon token"},
    };
    for (auto const& c : cases) {
        std::ostringstream out;
        out << orv::http::detail::LoggedHeaderLine{c.line, std::char_traits<char>::length(c.line)};
        EXPECT_EQ(c.logged, out.str());
    }
}

}  // namespace
}  // namespace pav::testing
