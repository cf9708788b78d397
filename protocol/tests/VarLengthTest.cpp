#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bytes.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/varLength.h"

namespace orv::bits {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

struct Bad {
    char const* input;
    bool wide;
    char const* what;
};

TEST(VarLengthTest, ReadingRefusesTruncatedAndOverlongInput) {
    Bad const cases[] = {
        {"", false,
         "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
         "available=0, required=1"},
        {"80 80 80 80 80 00", false, "orv::bits::invalid_varlength_encoding: 0x8080808080"},
        {"FF FF", false, "orv::bits::invalid_varlength_encoding: 0xffff"},
        {"80 80 80 80 80 80 80 80 80 80 00", true, "orv::bits::invalid_varlength_encoding: 0x80808080808080808080"},
        // Values wider than the result are refused instead of losing their top bits.
        {"90 80 80 80 00", false, "orv::bits::invalid_varlength_encoding: 0x9080808000"},
        {"82 80 80 80 80 80 80 80 80 00", true, "orv::bits::invalid_varlength_encoding: 0x82808080808080808000"},
    };
    for (Bad const& c : cases) {
        std::string input = bytes(c.input);
        char const* position = input.data();
        try {
            if (c.wide) {
                readVarLength64(position, input.data() + input.size());
            } else {
                readVarLength32(position, input.data() + input.size());
            }
            ADD_FAILURE() << c.input;
        } catch (exception const& e) {
            EXPECT_EQ(c.what, std::string(e.what())) << c.input;
            EXPECT_EQ(input.data(), position) << c.input;
        }
    }
}

TEST(VarLengthTest, ReadingAcceptsLeadingEmptyGroupsAndStopsAtTheLastByte) {
    std::string input = bytes("80 05 7F");
    char const* position = input.data();
    EXPECT_EQ(5u, readVarLength32(position, input.data() + input.size()));
    EXPECT_EQ(input.data() + 2, position);
    // The largest values that fit.
    input = bytes("8F FF FF FF 7F");
    position = input.data();
    EXPECT_EQ(4294967295u, readVarLength32(position, input.data() + input.size()));
    input = bytes("81 FF FF FF FF FF FF FF FF 7F");
    position = input.data();
    EXPECT_EQ(UINT64_MAX, readVarLength64(position, input.data() + input.size()));
}

TEST(VarLengthTest, PutWritesTheGivenNumberOfGroups) {
    std::string buffer(7, 'x');
    putVarLength32(4294967295u, buffer, 1, 5);
    EXPECT_EQ("78 8F FF FF FF 7F 78", hex(buffer));
    char const* position = buffer.data() + 1;
    EXPECT_EQ(4294967295u, readVarLength32(position, buffer.data() + buffer.size()));
    putVarLength64(5, buffer, 0, 2);
    EXPECT_EQ("80 05 FF FF FF 7F 78", hex(buffer));
}

TEST(VarLengthTest, PutPastTheEndOverflows) {
    std::string buffer(4, '\0');
    try {
        putVarLength32(1, buffer, 2, 3);
        FAIL();
    } catch (overflow_error const& e) {
        EXPECT_STREQ(
            "orv::bits::overflow_error: Can't insert arithmetic value at pos=2. The bytes required=3 exceeds "
            "the bounds of the buffer, size=4",
            e.what());
    }
    EXPECT_EQ(std::string(4, '\0'), buffer);
}

TEST(VarLengthTest, SizeIsTheFewestGroups) {
    std::pair<std::uint64_t, std::size_t> const cases[] = {{0, 1},     {127, 1},         {128, 2},        {16383, 2},
                                                           {16384, 3}, {4294967295u, 5}, {UINT64_MAX, 10}};
    for (auto const& c : cases) {
        EXPECT_EQ(c.second, varLengthSize(c.first)) << c.first;
    }
}

// The inline encoder writes what the offset writer and the reader agree on, at every group boundary.
TEST(VarLengthTest, EncodingGivesTheKnownBytes) {
    std::pair<std::uint64_t, char const*> const cases[] = {
        {0, "00"},
        {127, "7F"},
        {128, "81 00"},
        {300, "82 2C"},
        {16383, "FF 7F"},
        {16384, "81 80 00"},
        {4294967295u, "8F FF FF FF 7F"},
        {9000000000ull, "A1 C3 C4 B4 00"},
        {UINT64_MAX, "81 FF FF FF FF FF FF FF FF 7F"},
    };
    for (auto const& c : cases) {
        char out[10];
        std::string const encoded(out, encodeVarLength64(c.first, out));
        EXPECT_EQ(bytes(c.second), encoded) << c.first;
        std::string put(encoded.size(), '\0');
        putVarLength64(c.first, put, 0, put.size());
        EXPECT_EQ(put, encoded) << c.first;
        char const* position = encoded.data();
        EXPECT_EQ(c.first, readVarLength64(position, encoded.data() + encoded.size()));
        EXPECT_EQ(encoded.data() + encoded.size(), position);
    }
}

}  // namespace
}  // namespace orv::bits
