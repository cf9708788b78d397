#include <gtest/gtest.h>

#include <string>

#include "bytes.h"
#include "protocol/bits/LteReader.h"
#include "protocol/bits/LteWriter.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/exceptions.h"

namespace orv::bits {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

std::string tleError(std::string const& input, TleForm form = TleForm::Narrow) {
    char const* position = input.data();
    try {
        TleReader tle(position, input.data() + input.size(), form);
    } catch (invalid_tle const& e) {
        return e.what();
    }
    return "no error";
}

std::string lteError(std::string const& input) {
    char const* position = input.data();
    try {
        LteReader lte(position, input.data() + input.size());
    } catch (invalid_lte const& e) {
        return e.what();
    }
    return "no error";
}

TEST(TleLteTest, TleReaderErrors) {
    std::string const underflow1 =
        "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes available=0, required=1";
    EXPECT_EQ("orv::bits::invalid_tle: Failed to read Type field: " + underflow1, tleError(""));
    EXPECT_EQ("orv::bits::invalid_tle: Failed to read Length field: " + underflow1, tleError(bytes("01")));
    EXPECT_EQ(
        "orv::bits::invalid_tle: Failed to read Length field: orv::bits::invalid_varlength_encoding: "
        "0x8080808080",
        tleError(bytes("01 80 80 80 80 80 00")));
    EXPECT_EQ("orv::bits::invalid_tle: Failed to read Length field: orv::bits::invalid_varlength_encoding: 0x8080",
              tleError(bytes("01 80 80")));
    EXPECT_EQ("orv::bits::invalid_tle: Too few bytes to represent payload, available=2, required=3",
              tleError(bytes("01 03 AA BB")));
    EXPECT_EQ(
        "orv::bits::invalid_tle: Failed to read Type field: orv::bits::underflow_error: Can't extract "
        "arithmetic value from buffer. Too few bytes available=3, required=4",
        tleError(bytes("00 00 01"), TleForm::Wide));
}

TEST(TleLteTest, TleReaderLocatesThePayload) {
    std::string input = bytes("2D 80 05 01 02 03 04 05 FF");
    char const* position = input.data();
    TleReader tle(position, input.data() + input.size());
    EXPECT_EQ(45u, tle.type);
    EXPECT_EQ(5u, tle.length);
    EXPECT_EQ(input.data() + 3, tle.payloadBegin);
    EXPECT_EQ(input.data() + 8, tle.payloadEnd);
    EXPECT_EQ(tle.payloadBegin, position);

    input = bytes("00 00 00 02 00");
    position = input.data();
    TleReader wide(position, input.data() + input.size(), TleForm::Wide);
    EXPECT_EQ(2u, wide.type);
    EXPECT_EQ(0u, wide.length);
    EXPECT_EQ(wide.payloadBegin, wide.payloadEnd);
}

// Lengths of one, two and three groups, the payload in range or one byte short: the same answer
// whichever reader takes the head.
TEST(TleLteTest, TleReaderLengthsOfEveryWidth) {
    struct Case {
        char const* head;
        std::size_t length;
    } const cases[] = {{"07 00", 0},      {"07 05", 5},        {"07 7F", 127},        {"07 80 05", 5},
                       {"07 81 00", 128}, {"07 FF 7F", 16383}, {"07 81 80 00", 16384}};
    for (Case const& c : cases) {
        std::string const head = bytes(c.head);
        std::string const input = head + std::string(c.length, '\x5A') + bytes("EE");
        char const* position = input.data();
        TleReader tle(position, input.data() + input.size());
        EXPECT_EQ(7u, tle.type) << c.head;
        EXPECT_EQ(c.length, tle.length) << c.head;
        EXPECT_EQ(input.data() + head.size(), tle.payloadBegin) << c.head;
        EXPECT_EQ(tle.payloadBegin + c.length, tle.payloadEnd) << c.head;
        EXPECT_EQ(tle.payloadBegin, position) << c.head;
        if (c.length > 0) {
            std::string const shortInput = head + std::string(c.length - 1, '\x5A');
            EXPECT_EQ("orv::bits::invalid_tle: Too few bytes to represent payload, available=" +
                          std::to_string(c.length - 1) + ", required=" + std::to_string(c.length),
                      tleError(shortInput))
                << c.head;
        }
    }
}

TEST(TleLteTest, TleWriterInsertsLengthBytes) {
    struct Case {
        std::size_t payload;
        std::size_t lengthBytes;
    } const cases[] = {{0, 1}, {127, 1}, {128, 2}, {16383, 2}, {16384, 3}};
    for (Case const& c : cases) {
        std::string buffer = "x";
        TleWriter tle(7, buffer);
        buffer.append(c.payload, 'p');
        tle.finish();
        ASSERT_EQ(1 + 1 + c.lengthBytes + c.payload, buffer.size()) << c.payload;
        char const* position = buffer.data() + 1;
        TleReader read(position, buffer.data() + buffer.size());
        EXPECT_EQ(7u, read.type);
        EXPECT_EQ(c.payload, read.length);
        EXPECT_EQ(buffer.data() + buffer.size(), read.payloadEnd);
    }
    std::string buffer;
    TleWriter wide(0x01020304, buffer, TleForm::Wide);
    buffer.append(128, 'p');
    wide.finish();
    EXPECT_EQ("01 02 03 04 81 00 70", hex(buffer.substr(0, 7)));
}

TEST(TleLteTest, WritersReportTruncatedBuffers) {
    std::string buffer = "abc";
    TleWriter tle(9, buffer);
    buffer.resize(3);
    try {
        tle.finish();
        FAIL();
    } catch (invalid_tle const& e) {
        EXPECT_STREQ("orv::bits::invalid_tle: Cannot finish writing structure for type=9, the data has been truncated",
                     e.what());
    }
    LteWriter lte(200, buffer);
    buffer.resize(4);
    try {
        lte.finish();
        FAIL();
    } catch (invalid_lte const& e) {
        EXPECT_STREQ(
            "orv::bits::invalid_lte: Cannot finish writing length field for type=200, the data has been "
            "truncated",
            e.what());
    }
}

TEST(TleLteTest, LteWriterLimitsThePayload) {
    std::string buffer;
    LteWriter full(5, buffer);
    buffer.append(65535, 'p');
    full.finish();
    EXPECT_EQ("FF FF 05", hex(buffer.substr(0, 3)));

    buffer.clear();
    LteWriter over(5, buffer);
    buffer.append(65536, 'p');
    try {
        over.finish();
        FAIL();
    } catch (invalid_lte const& e) {
        EXPECT_STREQ(
            "orv::bits::invalid_lte: Cannot finish writing length field for type=5; The payload "
            "size=65536 exceeds maximum=65535 bytes",
            e.what());
    }
}

TEST(TleLteTest, LteReaderErrorsAndSuccess) {
    EXPECT_EQ(
        "orv::bits::invalid_lte: Failed to read Type field: orv::bits::underflow_error: Can't extract "
        "arithmetic value from buffer. Too few bytes available=0, required=1",
        lteError(bytes("00 01")));
    EXPECT_EQ(
        "orv::bits::invalid_lte: Failed to read Length field: orv::bits::underflow_error: Can't extract "
        "arithmetic value from buffer. Too few bytes available=1, required=2",
        lteError(bytes("00")));
    EXPECT_EQ("orv::bits::invalid_lte: Too few bytes to represent payload, available=1, required=2",
              lteError(bytes("00 02 07 AA")));

    std::string input = bytes("00 02 87 AA BB CC");
    char const* position = input.data();
    LteReader lte(position, input.data() + input.size());
    EXPECT_EQ(0x87, lte.type);
    EXPECT_EQ(2, lte.length);
    EXPECT_EQ(input.data() + 3, position);
    EXPECT_EQ(input.data() + 5, lte.payloadEnd);
}

}  // namespace
}  // namespace orv::bits
