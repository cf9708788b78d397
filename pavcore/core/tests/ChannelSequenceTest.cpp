#include "pavcore/core/data/channelSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace pav::core {
namespace {

TEST(ChannelSequenceTest, makesPaddedSequences) {
    struct Case {
        std::uint64_t time;
        char const* externalId;
        char const* sequence;
    };
    Case const cases[] = {
        {1234, "abc", "000000000001234 abc"},
        {0, "x", "000000000000000 x"},
        {999999999999999ULL, "a", "999999999999999 a"},
        {1000000000000000ULL, "a", "1000000000000000 a"},
        {18446744073709551615ULL, "a-b", "18446744073709551615 a-b"},
    };
    for (auto const& c : cases) {
        std::string sequence = "old";
        makeChannelSequence(c.time, c.externalId, sequence);
        EXPECT_EQ(sequence, c.sequence);
    }
}

TEST(ChannelSequenceTest, parsesAtTheFirstSpace) {
    struct Case {
        char const* text;
        bool ok;
        std::int64_t time;
        char const* externalId;
    };
    Case const cases[] = {
        {"000000000001234 abc", true, 1234, "abc"},
        {"12 has space", true, 12, "has space"},
        {"-5 a", true, -5, "a"},
        {"9223372036854775807 a", true, INT64_MAX, "a"},
        {"9223372036854775808 a", false, 0, ""},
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
        std::int64_t time = 77;
        std::string externalId = "unchanged";
        ASSERT_EQ(parseChannelSequence(c.text, time, externalId), c.ok);
        if (c.ok) {
            EXPECT_EQ(time, c.time);
            EXPECT_EQ(externalId, c.externalId);
        } else {
            EXPECT_EQ(time, 77);
            EXPECT_EQ(externalId, "unchanged");
        }
    }
}

TEST(ChannelSequenceTest, validExternalIds) {
    EXPECT_TRUE(isValidChannelExternalId("A-z_0.9~"));
    EXPECT_TRUE(isValidChannelExternalId(std::string(255, 'a')));
    EXPECT_FALSE(isValidChannelExternalId(std::string(256, 'a')));
    EXPECT_FALSE(isValidChannelExternalId(""));
    EXPECT_FALSE(isValidChannelExternalId("a/b"));
    EXPECT_FALSE(isValidChannelExternalId("a b"));
    EXPECT_FALSE(isValidChannelExternalId("a\nb"));
    EXPECT_FALSE(isValidChannelExternalId("\xc3\xa9"));
}

}  // namespace
}  // namespace pav::core
