#include "pavcore/core/data/ContactKey.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::ContactKey;

std::string hex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(ContactKeyTest, sha256OfTheAccountIdAndTheSalt) {
    // Published SHA-256 vector: "abc".
    EXPECT_EQ(hex(*ContactKey::derive("a", "bc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string const withDefault = *ContactKey::derive("account", ContactKey::defaultSalt);
    EXPECT_EQ(withDefault.size(), 32u);
    EXPECT_NE(withDefault, *ContactKey::derive("account", "another salt"));
    EXPECT_EQ(*ContactKey::derive("", ContactKey::defaultSalt), "");
    EXPECT_EQ(ContactKey::defaultSalt, "7A4D0C85-39B2-4F61-9E07-D2C58B14A36F");
}

}  // namespace
}  // namespace pav::test
