#include "runtime/json/escape.h"

#include <gtest/gtest.h>

TEST(JsonEscapeTest, ReplacesQuotesBackslashesAndControlBytes) {
    struct Case {
        std::string in, out;
    } const cases[] = {
        {"\t", "\\t"},
        {"\x01", "\\u0001"},
        {"\x7f", "\\u007f"},
        {"/", "/"},
        {"\xc3\xa9", "\xc3\xa9"},
        {"\"\\", "\\\"\\\\"},
        {"\b\f\n\r", "\\b\\f\\n\\r"},
        {std::string(1, '\0'), "\\u0000"},
        {"\x1f\x20", "\\u001f "},
        {"\xff\x80", "\xff\x80"},
    };
    for (auto const& c : cases) {
        std::string out = "<";
        orv::json::escape(out, c.in);
        EXPECT_EQ("<" + c.out, out);
    }
    std::string quoted;
    orv::json::writeString(quoted, "a\tb");
    EXPECT_EQ("\"a\\tb\"", quoted);
}
