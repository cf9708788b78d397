// The channel post key functions and the display-name clean-up.
#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/sanitizeDisplayName.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

#include <cstdint>
#include <new>
#include <string>

namespace pav::core {
namespace {

TEST(ChannelKeysTest, formatsPaddedSequences) {
    struct Case {
        std::uint64_t time;
        char const* externalId;
        char const* sequence;
    };
    Case const cases[] = {
        {1234, "abc", "000000000001234 abc"},
        {42, "p1", "000000000000042 p1"},
        {0, "x", "000000000000000 x"},
        {999999999999999ULL, "a", "999999999999999 a"},
        {1000000000000000ULL, "a", "1000000000000000 a"},
        {18446744073709551615ULL, "a-b", "18446744073709551615 a-b"},
        {7, "", "000000000000007 "},
    };
    for (auto const& c : cases) EXPECT_EQ(channel::formatSequence(c.time, c.externalId), c.sequence);
}

TEST(ChannelKeysTest, parsesAtTheFirstBlank) {
    struct Case {
        char const* text;
        bool ok;
        std::uint64_t time;
        char const* externalId;
    };
    Case const cases[] = {
        {"000000000001234 abc", true, 1234, "abc"},
        {"42 x y", true, 42, "x y"},
        {"18446744073709551615 a", true, UINT64_MAX, "a"},
        {"18446744073709551616 a", false, 0, ""},
        {"-5 a", false, 0, ""},
        {"nospace", false, 0, ""},
        {" 12", false, 0, ""},
        {"12 ", false, 0, ""},
        {"1x2 a", false, 0, ""},
        {"+12 a", false, 0, ""},
        {"- a", false, 0, ""},
        {"", false, 0, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint64_t time = 77;
        std::string externalId = "unchanged";
        ASSERT_EQ(channel::parseSequence(c.text, time, externalId), c.ok);
        if (c.ok) {
            EXPECT_EQ(time, c.time);
            EXPECT_EQ(externalId, c.externalId);
        } else {
            EXPECT_EQ(time, 77u);
            EXPECT_EQ(externalId, "unchanged");
        }
    }
}

TEST(ChannelKeysTest, validExternalIds) {
    EXPECT_TRUE(channel::isValidExternalId("A-z_0.9~"));
    EXPECT_TRUE(channel::isValidExternalId(std::string(255, 'a')));
    EXPECT_FALSE(channel::isValidExternalId(std::string(256, 'a')));
    EXPECT_FALSE(channel::isValidExternalId(""));
    EXPECT_FALSE(channel::isValidExternalId("a/b"));
    EXPECT_FALSE(channel::isValidExternalId("a b"));
    EXPECT_FALSE(channel::isValidExternalId("a\nb"));
    EXPECT_FALSE(channel::isValidExternalId("\xc3\xa9"));
}

TEST(ChannelKeysTest, tagIdsArePercentEncoded) {
    EXPECT_EQ("chan_post-1.~", channel::makeTagId("chan", "post-1.~"));
    EXPECT_EQ("a%20b_c%2fd%c3%a9", channel::makeTagId("a b", "c/d\xc3\xa9"));
    EXPECT_EQ("_", channel::makeTagId("", ""));
}

TEST(ChannelKeysTest, countOfTheFirstElement) {
    struct Case {
        char const* json;
        std::uint64_t count;  // when no error is expected
        char const* error;    // a part of what() of the thrown orv::json::parser::exception
    };
    Case const cases[] = {
        {"[{\"count\":12},{\"count\":3}]", 12, nullptr},
        {"[{\"count\":18446744073709551615}]", UINT64_MAX, nullptr},
        {"[]", 0, "no count field found in the array"},
        {"[7]", 0, "not an object"},
        {"[{\"total\":1}]", 0, "count"},
        {"[{\"count\":-1}]", 0, "orv::json::parser::"},
        {"[{\"count\":\"3\"}]", 0, "orv::json::parser::"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.json);
        orv::json::parser::Array const array{std::string(c.json)};
        if (!c.error) {
            EXPECT_EQ(c.count, channel::readCount(array));
            continue;
        }
        try {
            channel::readCount(array);
            ADD_FAILURE() << "no error";
        } catch (orv::json::parser::exception const& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(ChannelKeysTest, displayNamesLoseSeparatorsAndAreCutAfter64Characters) {
    std::string twoByte;
    for (int i = 0; i < 70; ++i) twoByte += "\xc3\xa9";
    struct Case {
        std::string name;
        std::string sanitized;
    } const cases[] = {
        {"Ann: the, one", "Ann the one"},
        {":,::,", ""},
        {std::string(64, 'a'), std::string(64, 'a')},
        {std::string(65, 'a'), std::string(64, 'a')},
        {twoByte, twoByte.substr(0, 128)},
        {"a:" + twoByte, "a" + twoByte.substr(0, 126)},
        {"", ""},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.sanitized, sanitizeDisplayName(boost::optional<std::string>(c.name))) << c.name;
        EXPECT_EQ(c.sanitized.empty() ? std::string("2345") : c.sanitized,
                  sanitizeDisplayName(c.name, std::string("2345")));
        EXPECT_EQ(boost::optional<std::string>(c.sanitized.empty() ? std::string("2345") : c.sanitized),
                  sanitizeDisplayName(boost::optional<std::string>(c.name), std::string("2345")));
    }
    EXPECT_EQ("", sanitizeDisplayName(boost::none));
    EXPECT_EQ(boost::none, sanitizeDisplayName(boost::none, std::string("2345")));
    // The fallback is returned as it is, separators and all.
    EXPECT_EQ("a:b", sanitizeDisplayName(std::string(","), std::string("a:b")));
}

}  // namespace
}  // namespace pav::core
