#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestMessages.h"
#include "bytes.h"
#include "protocol/orv_im/exceptions.h"
#include "readWrite.h"

namespace orv::orv_im::test {
namespace {

using pav::testing::bytes;
using pav::testing::hex;
using pav::testing::readError;
using pav::testing::tle;

template <class T>
std::string reread(std::string const& input) {
    char const* position = input.data();
    T object(position, input.data() + input.size());
    std::string out;
    object.serialize(out);
    return hex(out);
}

std::string const status = "2D 10 | 00 04 01 00 00 00 02 | 00 03 82 00 63 31 | 00 00 00";

TEST(MessageReaderTest, ReadingFailuresOfTheFrame) {
    struct Case {
        char const* name;
        std::string input;
        char const* what;
    } const cases[] = {
        {"only the end marker", tle(45, "00 00 00"), "TestStatus missing required field(s): status externalConvId"},
        {"wrong type before anything else", tle(46, "FF FF FF"), "TestStatus type incorrect got 46 expected 45"},
        {"short uint32", tle(45, "00 02 01 00 02 | 00 03 02 00 00"),
         "TestStatus: orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
         "available=2, required=4 at offset=5"},
        {"string under both tags", tle(45, "00 02 02 63 00 | 00 03 82 00 63 | 00 00 00"),
         "TestStatus: Found duplicate LTE for externalConvId field"},
        {"empty string under the UTF-8 tag", tle(45, "00 04 01 00 00 00 02 | 00 02 02 63 00 | 00 00 84 | 00 00 00"),
         "TestStatus: orv::bits::protocol::invalid_string: In LTE type=132: Missing UTF-8 marker at offset=17"},
        {"bytes after the end marker", tle(45, "00 04 01 00 00 00 02 | 00 02 02 63 00 | 00 00 00 | 00 01 05 00"),
         "TestStatus: TLE end marker found before end of TLE at offset=14"},
        {"end marker with a payload", tle(45, "00 04 01 00 00 00 02 | 00 02 02 63 00 | 00 01 00 FF"),
         "TestStatus: Invalid TLE end marker: LTE size is not zero at offset=14"},
        {"no end marker", tle(45, "00 04 01 00 00 00 02 | 00 02 02 63 00"),
         "TestStatus does not contain a TLE end marker"},
        {"field past the message", tle(45, "00 04 01 00 00 00"),
         "TestStatus: orv::bits::invalid_lte: Too few bytes to represent payload, available=3, required=4 at "
         "offset=5"},
        {"truncated TLE", bytes("2D 20 00"),
         "TestStatus: orv::bits::invalid_tle: Too few bytes to represent payload, available=1, required=32 at "
         "offset=2"},
        {"varint too wide", tle(99, "00 0A 08 FF FF FF FF FF FF FF FF FF 7F | 00 00 00"),
         "TestAll: orv::bits::invalid_varlength_encoding: 0xffffffffffffffffff7f at offset=5"},
        {"varint without end", tle(99, "00 03 07 80 80 80 | 00 00 00"),
         "TestAll: orv::bits::invalid_varlength_encoding: 0x808080 at offset=5"},
    };
    for (Case const& c : cases) {
        std::string what = "orv::orv_im::invalid_message: " + std::string(c.what);
        if (c.input[0] == 99) {
            EXPECT_EQ(what, readError<TestAll>(c.input)) << c.name;
        } else {
            EXPECT_EQ(what, readError<TestStatus>(c.input)) << c.name;
        }
    }
}

TEST(MessageReaderTest, FieldOrderUnknownTagsAndLongIntegers) {
    std::string const written = hex(bytes(status.c_str()));
    char const* const readable[] = {
        "00 03 82 00 63 31 | 00 04 01 00 00 00 02 | 00 00 00",
        // tag 90, and tag 1 with bit 0x80 (not a string field), are skipped with their payloads
        "00 02 5A AA BB | 00 01 81 07 | 00 04 01 00 00 00 02 | 00 03 82 00 63 31 | 00 00 00",
        // pluginInfo under 127 is unknown to this class
        "00 03 7F 00 01 01 | 00 04 01 00 00 00 02 | 00 03 82 00 63 31 | 00 00 00",
        // a uint32 with six bytes: the last two start the next LTE header
        "00 06 01 00 00 00 02 | 00 03 | 82 00 63 31 | 00 00 00",
        // legacy text under the plain tag
        "00 04 01 00 00 00 02 | 00 03 02 63 31 00 | 00 00 00",
    };
    for (char const* payload : readable) {
        EXPECT_EQ(written, reread<TestStatus>(tle(45, payload))) << payload;
    }
}

TEST(MessageReaderTest, PositionEndsAtTheMessagesTle) {
    std::string input = bytes(status.c_str()) + bytes("00 4E 05");
    char const* position = input.data();
    TestStatus message(position, input.data() + input.size());
    EXPECT_EQ(input.data() + 18, position);
    EXPECT_EQ(TestState::Typing, message.status());
    EXPECT_EQ("c1", message.externalConvId());
    EXPECT_FALSE(message.externalChannelId());
}

TEST(MessageReaderTest, RecordsReadToTheirEndAndReportUnderTheirOwnName) {
    // tag 0 inside a record is an ordinary unknown field
    std::string input = bytes("00 04 01 00 00 00 07 00 01 00 AA 00 02 02 61 00");
    char const* position = input.data();
    TestItem item(position, input.data() + input.size());
    EXPECT_EQ(input.data() + input.size(), position);
    EXPECT_EQ(7, item.id());
    EXPECT_EQ("a", *item.label());

    // errors of a nested record pass through the message unchanged
    EXPECT_EQ("orv::orv_im::invalid_message: TestItem missing required field(s): id",
              readError<TestAll>(tle(99, "00 05 0B 00 02 02 61 00 | 00 01 01 01 | 00 00 00")));
    EXPECT_EQ(
        "orv::orv_im::invalid_message: TestItem: orv::bits::underflow_error: Can't extract arithmetic value "
        "from buffer. Too few bytes available=1, required=4 at offset=3",
        readError<TestAll>(tle(99, "00 04 0B 00 01 01 07 | 00 00 00")));
    EXPECT_EQ("orv::orv_im::invalid_message: TestItem: Found duplicate LTE for id field",
              readError<TestItem>(bytes("00 04 01 00 00 00 07 00 04 01 00 00 00 07")));
}

TEST(MessageReaderTest, ListsAndRepeatedFields) {
    std::string input = tle(99,
                            "00 01 01 01 | 00 04 05 00 00 00 01 | 00 01 09 00"    // flag, number, empty text
                            "| 00 02 0E 61 62 | 00 01 0E 00 | 00 03 8E 00 63 64"  // names in arrival order
                            "| 00 07 0F 00 04 01 00 00 00 02 | 00 07 0F 00 04 01 00 00 00 01"
                            "| 00 05 0D 00 02 01 82 2C"
                            "| 00 08 0C 00 02 8F FF FF FF 7F 05"  // two varint32 values
                            "| 00 00 0A | 00 00 00");
    char const* position = input.data();
    TestAll all(position, input.data() + input.size());
    EXPECT_EQ(std::vector<std::string>({"ab", "", "cd"}), all.names());
    ASSERT_EQ(2u, all.items().size());
    EXPECT_EQ(2, all.items()[0]->id());
    EXPECT_EQ(1, all.items()[1]->id());
    EXPECT_EQ(std::vector<std::int64_t>({1, 300}), all.ids64());
    EXPECT_EQ(std::vector<std::int32_t>({-1, 5}), all.ids32());
    EXPECT_FALSE(all.blob()) << "an optional bytes field of length 0 stays absent";
    EXPECT_EQ("", all.text());

    EXPECT_EQ("orv::orv_im::invalid_message: TestAll: Found duplicate LTE for ids64 field",
              readError<TestAll>(tle(99,
                                     "00 01 01 01 | 00 04 05 00 00 00 01 | 00 02 09 00 00 | "
                                     "00 03 0D 00 01 07 | 00 02 0D 00 00 | 00 00 00")));
    EXPECT_EQ("orv::orv_im::invalid_message: TestAll: Found duplicate LTE for blob field",
              readError<TestAll>(tle(99,
                                     "00 01 01 01 | 00 04 05 00 00 00 01 | 00 02 09 00 00 | "
                                     "00 00 0A | 00 01 0A 07 | 00 00 00")));
    EXPECT_EQ(
        "orv::orv_im::invalid_message: TestAll: orv::bits::underflow_error: Can't extract arithmetic value "
        "from buffer. Too few bytes available=0, required=1 at offset=8",
        readError<TestAll>(tle(99, "00 03 0D 00 02 05 | 00 00 00")));
}

TEST(MessageReaderTest, EndMarkerAloneWithoutRequiredFields) {
    std::string input = tle(47, "00 00 00");
    char const* position = input.data();
    TestNote note(position, input.data() + input.size());
    EXPECT_FALSE(note.note());
    EXPECT_EQ(input.data() + input.size(), position);
    std::string written;
    note.serialize(written);
    EXPECT_EQ("2F 03 00 00 00", hex(written));
}

TEST(MessageReaderTest, FieldCalledLikeAnOperation) {
    TestNote note(std::string("n"), std::string("x"));
    EXPECT_STREQ("TestNote", note.name());
    EXPECT_EQ("x", *note.name_());
    std::ostringstream printed;
    printed << note;
    EXPECT_EQ("TestNote {\n  note: \"n\"\n  name: \"x\"\n}", printed.str());
    EXPECT_EQ("orv::orv_im::invalid_message: TestNote: Found duplicate LTE for name field",
              readError<TestNote>(tle(47, "00 02 82 00 61 00 02 82 00 62 00 00 00")));
}

TEST(MessageReaderTest, ValuesOfEachKind) {
    std::string input = tle(99,
                            "00 01 01 02 | 00 01 02 FE | 00 02 03 FF FE | 00 02 04 FF FF | 00 04 05 FF FF FF FF"
                            "| 00 04 06 BF C0 00 00 | 00 05 07 8F FF FF FF 7F | 00 01 08 05 | 00 01 09 00"
                            "| 00 02 0A 00 01 | 00 03 91 00 70 77 | 00 04 10 00 00 00 78 | 00 00 00");
    char const* position = input.data();
    TestAll all(position, input.data() + input.size());
    EXPECT_TRUE(all.flag()) << "any non-zero byte is true";
    EXPECT_EQ(254, *all.small());
    EXPECT_EQ(-2, *all.shortValue());
    EXPECT_EQ(65535, *all.port());
    EXPECT_EQ(-1, all.number());
    EXPECT_EQ(-1.5f, *all.ratio());
    EXPECT_EQ(-1, *all.count());
    EXPECT_EQ(5, *all.big());
    EXPECT_EQ(bytes("00 01"), *all.blob());
    EXPECT_EQ("pw", *all.password());
    EXPECT_EQ(ResultCode::TemporaryServerFailure, *all.result());
    std::string written;
    all.serialize(written);
    EXPECT_EQ(hex(tle(99,
                      "00 01 01 01 | 00 01 02 FE | 00 02 03 FF FE | 00 02 04 FF FF | 00 04 05 FF FF FF FF"
                      "| 00 04 06 BF C0 00 00 | 00 05 07 8F FF FF FF 7F | 00 01 08 05 | 00 01 09 00"
                      "| 00 02 0A 00 01 | 00 04 10 00 00 00 78 | 00 03 91 00 70 77 | 00 00 00")),
              hex(written));
}

TEST(MessageReaderTest, RequiredListNeedsAnElement) {
    EXPECT_EQ("orv::orv_im::invalid_message: TestSub missing required field(s): pcids",
              readError<TestSub>(bytes("00 00 00 01 08 00 02 01 00 00 00 00 00")));
    EXPECT_EQ("orv::orv_im::invalid_message: TestSub type incorrect got 2 expected 1",
              readError<TestSub>(bytes("00 00 00 02 03 00 00 00")));
    EXPECT_EQ("orv::orv_im::invalid_message: TestRequest missing required field(s): requestId item pcids",
              readError<TestRequest>(bytes("29 03 00 00 00")));
}

TEST(MessageReaderTest, ConstructorChecks) {
    EXPECT_THROW(
        {
            try {
                TestRequest(1, nullptr, {1});
            } catch (invalid_message const& e) {
                EXPECT_STREQ("orv::orv_im::invalid_message: TestRequest field item is required and cannot be null",
                             e.what());
                throw;
            }
        },
        invalid_message);
    try {
        TestRequest(1, std::make_unique<TestItem>(1), {});
        ADD_FAILURE();
    } catch (invalid_message const& e) {
        EXPECT_STREQ("orv::orv_im::invalid_message: TestRequest field pcids is required and cannot be empty", e.what());
    }
    TestSub full(std::vector<std::int64_t>(65535, 1));
    EXPECT_EQ(65535u, full.pcids().size());
    try {
        TestSub over(std::vector<std::int64_t>(65536, 1));
        ADD_FAILURE();
    } catch (invalid_message const& e) {
        EXPECT_STREQ("orv::orv_im::invalid_message: TestSub field pcids exceeds the max number of elements", e.what());
    }
    TestRequest request(77, std::make_unique<TestItem>(1), {5});
    ServerMessageTle const& server = request;
    EXPECT_EQ(77, server.requestId());
    EXPECT_STREQ("TestRequest", server.name());
    EXPECT_EQ(41, server.typeCode());
}

TEST(MessageReaderTest, WriterFailuresNameTheClass) {
    std::string buffer;
    try {
        TestStatus(TestState::Busy, std::string(65536, 'x')).serialize(buffer);
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ(
            "orv::orv_im::invalid_message: Could not write TestStatus: orv::bits::invalid_lte: Cannot finish "
            "writing length field for type=130; The payload size=65537 exceeds maximum=65535 bytes",
            e.what());
    }
    buffer.clear();
    try {
        TestAll(true, 1, "", {}, {}, {}, std::vector<std::unique_ptr<TestItem>>(), {}, {}, {}, {}, {}, {}, {},
                std::make_unique<TestItem>(1, std::string(65535, 'y')))
            .serialize(buffer);
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ(
            "orv::orv_im::invalid_message: Could not write TestItem: orv::bits::invalid_lte: Cannot finish "
            "writing length field for type=130; The payload size=65536 exceeds maximum=65535 bytes",
            e.what());
    }
}

}  // namespace
}  // namespace orv::orv_im::test
