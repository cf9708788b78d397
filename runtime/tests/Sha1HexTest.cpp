#include "runtime/os/sha1Hex.h"

#include <gtest/gtest.h>

TEST(Sha1HexTest, MatchesFips180Vectors) {
    struct Case {
        std::vector<char const*> texts;  // texts[0] is never hashed
        char const* digest;
    } const cases[] = {
        {{"ignored"}, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {{""}, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {{"ignored", "abc"}, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {{"", "a", "", "bc"}, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {{"", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"}, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (auto const& c : cases) {
        std::string out = "replaced";
        EXPECT_EQ(&out, &orv::os::sha1Hex(out, c.texts.data(), c.texts.size()));
        EXPECT_EQ(c.digest, out);
    }
}
