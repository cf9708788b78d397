#include <gtest/gtest.h>

#include <string>

#include "bytes.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"

namespace orv::bits {
namespace {

using pav::testing::bytes;
using pav::testing::hex;
constexpr auto BE = ByteOrder::BigEndian;

TEST(IntegersTest, ExtractsBigEndianAndAdvances) {
    std::string input = bytes("80 00 12 34 56 78 FF 3F C0 00 00");
    char const* position = input.data();
    char const* end = input.data() + input.size();
    EXPECT_EQ(-32768, extractInt16(position, end, BE));
    EXPECT_EQ(0x12345678u, extractUint32(position, end, BE));
    EXPECT_EQ(0xFFu, extractUint8(position, end));
    EXPECT_EQ(1.5f, readFloat(position, end, BE));
    EXPECT_EQ(end, position);
}

TEST(IntegersTest, TooFewBytesUnderflowWithoutMoving) {
    std::string input = bytes("01 02");
    char const* position = input.data();
    try {
        extractUint32(position, input.data() + 2, BE);
        FAIL();
    } catch (underflow_error const& e) {
        EXPECT_STREQ(
            "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
            "available=2, required=4",
            e.what());
    }
    EXPECT_EQ(input.data(), position);
}

TEST(IntegersTest, AppendsAndPutsBigEndian) {
    std::string buffer;
    appendUint16(0x0102, buffer, BE);
    appendInt16(-2, buffer, BE);
    appendUint32(0xA0B0C0D0, buffer, BE);
    appendFloat(1.5f, buffer, BE);
    EXPECT_EQ("01 02 FF FE A0 B0 C0 D0 3F C0 00 00", hex(buffer));
    putUint16(0xBEEF, buffer, 0, BE);
    putUint32(0x01020304, buffer, 8, BE);
    EXPECT_EQ("BE EF FF FE A0 B0 C0 D0 01 02 03 04", hex(buffer));
    EXPECT_THROW(putUint32(1, buffer, 9, BE), overflow_error);
    EXPECT_THROW(putUint16(1, buffer, 13, BE), overflow_error);
}

}  // namespace
}  // namespace orv::bits
