#include "runtime/string/uri.h"

#include <gtest/gtest.h>

using orv::string::uri::decodeRange;
using orv::string::uri::hexDigitValue;

TEST(PercentDecodingTest, Table) {
    struct Case {
        std::string input;
        std::string output;
    } const cases[] = {
        {"a+b", "a b"},
        {"%41%62", "Ab"},
        {"%4a", "J"},
        {"%4A", "J"},
        {"%2B", "+"},
        {"%2525", "%25"},
        {"%", "%"},
        {"%4", "%4"},
        {"abc%", "abc%"},
        {"%4g", "%4g"},
        {"%%41", "%A"},
        {"%00", std::string(1, '\0')},
        {"\x80\xff", "\x80\xff"},
        {"", ""},
    };
    for (auto const& c : cases) {
        std::string out = "kept:";
        EXPECT_TRUE(decodeRange(out, c.input.data(), c.input.data() + c.input.size())) << c.input;
        EXPECT_EQ("kept:" + c.output, out) << c.input;
    }
}

TEST(PercentDecodingTest, HexDigitValues) {
    for (int c = 0; c < 256; ++c) {
        char const ch = char(c);
        int expected = 99;
        if (ch >= '0' && ch <= '9') expected = ch - '0';
        if (ch >= 'a' && ch <= 'f') expected = ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') expected = ch - 'A' + 10;
        EXPECT_EQ(expected, hexDigitValue(ch)) << c;
    }
}
