// The Devy's CRC-32 is the complement of zlib's CRC-32.
#include "crypto/key_nego/crc32.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Crc32, ComplementOfZlib) {
    std::mt19937 rng(3);
    std::string random(4096, '\0');
    for (auto& c : random) c = char(rng());
    std::string const cases[] = {
        "", "a", "123456789", std::string(1, '\0'), std::string(78, '\xff'), random, std::string("DEVY\0\2", 6)};
    for (const auto& c : cases) {
        uint32_t zlibCrc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(c.data()), uInt(c.size())));
        EXPECT_EQ(~zlibCrc, pav::key_nego::crc32(c.data(), c.size())) << c.size();
    }
    EXPECT_EQ(0xFFFFFFFFu, pav::key_nego::crc32("", 0));
    EXPECT_EQ(~0xCBF43926u, pav::key_nego::crc32("123456789", 9));
}

}  // namespace
