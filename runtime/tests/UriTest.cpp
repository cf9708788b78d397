#include "runtime/string/uri.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace uri = orv::string::uri;

TEST(UriTest, EncodesEverythingButUnreserved) {
    struct Case {
        std::string in, out;
    } const cases[] = {
        {"a b", "a%20b"},
        {"/", "%2f"},
        {"~-._AZaz09", "~-._AZaz09"},
        {"a+b=c&d", "a%2bb%3dc%26d"},
        {"\xc3\xa9", "%c3%a9"},
        {std::string("\0\x7f", 2), "%00%7f"},
    };
    for (auto const& c : cases) {
        std::string out;
        uri::encode(out, c.in);
        EXPECT_EQ(c.out, out) << c.in;
    }
}

TEST(UriTest, DecodesLeniently) {
    struct Case {
        std::string in, out;
    } const cases[] = {
        {"a+b", "a b"}, {"%2F%2f", "//"},       {"100%", "100%"},
        {"%4", "%4"},   {"%zz1", "%zz1"},       {"%4g", "%4g"},
        {"%41%", "A%"}, {"%c3%A9", "\xc3\xa9"}, {"%00", std::string(1, '\0')},
    };
    for (auto const& c : cases) {
        std::string out;
        uri::decode(out, c.in);
        EXPECT_EQ(c.out, out) << c.in;
    }
}

TEST(UriTest, RoundTripsAllBytes) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    std::string encoded, decoded;
    uri::encode(encoded, bytes);
    uri::decode(decoded, encoded);
    EXPECT_EQ(bytes, decoded);
}

TEST(UriTest, PositionBeyondEndThrows) {
    std::string out;
    uri::encode(out, "abc", 3);
    EXPECT_EQ("", out);
    EXPECT_THROW(uri::encode(out, "abc", 4), std::out_of_range);
    try {
        uri::decode(out, "abc", 5);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::uri::decode: pos not in string", e.what());
    }
    try {
        uri::encode(out, "abc", 5);
        ADD_FAILURE();
    } catch (std::out_of_range const& e) {
        EXPECT_STREQ("orv::string::uri::encode: pos not in string", e.what());
    }
}
