// PKCS#7 padding: always 1 to 16 bytes added; only valid padding removed.
#include "crypto/pkcs7.h"

#include <gtest/gtest.h>

namespace {

using pav::crypto::pkcs7Pad;
using pav::crypto::pkcs7Unpad;

TEST(Pkcs7, PadAddsOneToBlockSizeBytes) {
    struct Case {
        size_t length;
        size_t added;
    } const cases[] = {{0, 16}, {1, 15}, {14, 2}, {15, 1}, {16, 16}, {17, 15}, {31, 1}, {32, 16}};
    for (const auto& c : cases) {
        std::string bytes(c.length, 'x');
        pkcs7Pad(bytes, 16);
        ASSERT_EQ(c.length + c.added, bytes.size()) << c.length;
        EXPECT_EQ(std::string(c.added, char(c.added)), bytes.substr(c.length)) << c.length;
        EXPECT_TRUE(pkcs7Unpad(bytes, 16));
        EXPECT_EQ(std::string(c.length, 'x'), bytes);
    }
}

TEST(Pkcs7, InvalidPaddingIsLeftAlone) {
    std::string const cases[] = {
        "",
        std::string("abc\0", 4),                // last byte 0
        std::string(15, 'a') + char(17),        // above the block size
        std::string("\x03", 1),                 // longer than the string... 3 > 1
        std::string(13, 'a') + "\x02\x03\x03",  // not all equal
        std::string(12, 'a') + "\x04\x04\x05\x04",
    };
    for (const auto& c : cases) {
        std::string bytes = c;
        EXPECT_FALSE(pkcs7Unpad(bytes, 16));
        EXPECT_EQ(c, bytes);
    }
}

TEST(Pkcs7, FullBlockOfPadding) {
    std::string bytes(16, char(16));
    EXPECT_TRUE(pkcs7Unpad(bytes, 16));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
