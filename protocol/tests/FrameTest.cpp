#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "TestMessages.h"
#include "bytes.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;
using pav::testing::tle;

std::string const body = "2D 10 00 04 01 00 00 00 02 00 03 82 00 63 31 00 00 00";

std::string frameError(std::string const& frame) {
    try {
        Deserializer deserializer(frame.data(), frame.data() + frame.size());
    } catch (invalid_message const& e) {
        return e.what();
    }
    return "no error";
}

// A header TLE with the given address types and texts.
std::string header(std::string const& sourceType, std::string const& source, std::string const& destinationType,
                   std::string const& destination) {
    PacketHeader header(0, std::make_unique<PacketHeaderData>(0, sourceType, source, destinationType, destination, 45));
    std::string out;
    header.serialize(out);
    return out;
}

TEST(FrameTest, WithHeaderAndPacketInfo) {
    Serializer serializer(ClientVersion::Version7_0, std::int64_t(-5));
    test::TestStatus message(test::TestState::Typing, "c1");
    std::string frame = "old";
    std::int64_t before = std::time(nullptr) * 1000;
    ASSERT_TRUE(serializer.serialize(Address("7/a"), {Address("1/b,c"), Address("d")}, message, message.typeCode(),
                                     frame, true));
    std::int64_t after = std::time(nullptr) * 1000;

    Deserializer deserializer(frame.data() + 3, frame.data() + frame.size());
    EXPECT_EQ(16, deserializer.version());
    ASSERT_NE(nullptr, deserializer.header());
    PacketHeaderData const& data = *deserializer.header()->data();
    EXPECT_EQ(0, deserializer.header()->type());
    EXPECT_EQ(0, data.endPoint());
    EXPECT_EQ("urn:pav:mpop", data.sourceAddressType());
    EXPECT_EQ("7/a", data.sourceAddress());
    EXPECT_EQ("1/b,c;d", data.destinationAddress());
    EXPECT_EQ(45, data.messageType());
    EXPECT_EQ("7/a", deserializer.sourceAddress()->text());
    ASSERT_TRUE(deserializer.destinationAddresses());
    ASSERT_EQ(2u, deserializer.destinationAddresses()->size());
    EXPECT_EQ("d", (*deserializer.destinationAddresses())[1].text());
    EXPECT_EQ(hex(bytes(body.c_str())), hex(std::string(deserializer.payloadBegin(), deserializer.payloadEnd())));

    PacketInfo const* info = deserializer.packetInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(ClientVersion::Version7_0, info->clientVersion());
    EXPECT_EQ(0, info->sequence());
    EXPECT_EQ(0, info->macAlgorithm());
    EXPECT_EQ(0, info->timestamp() % 1000);
    EXPECT_LE(before, info->timestamp());
    EXPECT_GE(after, info->timestamp());
    EXPECT_EQ(-5, *info->registrationId());
    EXPECT_FALSE(info->macData());
}

TEST(FrameTest, WithoutPacketInfoOrHeader) {
    Serializer serializer(ClientVersion::Version2_6, boost::none);
    test::TestStatus message(test::TestState::Typing, "c1");
    std::string frame;
    ASSERT_TRUE(serializer.serialize(Address("a"), {}, message, 45, frame, false));
    Deserializer deserializer(frame.data(), frame.data() + frame.size());
    EXPECT_EQ(1, deserializer.header()->data()->endPoint());
    EXPECT_EQ("", deserializer.header()->data()->destinationAddress());
    ASSERT_TRUE(deserializer.destinationAddresses());
    EXPECT_TRUE(deserializer.destinationAddresses()->empty());
    EXPECT_EQ(frame.data() + frame.size(), deserializer.payloadEnd());
    EXPECT_EQ(nullptr, deserializer.packetInfo());

    frame.clear();
    ASSERT_TRUE(serializer.serialize(message, frame, false));
    EXPECT_EQ("10 " + hex(bytes(body.c_str())), hex(frame));

    // pre-encoded bytes that lie inside the buffer itself
    std::string buffer = bytes(body.c_str());
    ASSERT_TRUE(serializer.serialize(buffer.data(), buffer.size(), buffer, true));
    Deserializer around(buffer.data() + 18, buffer.data() + buffer.size());
    EXPECT_EQ(hex(bytes(body.c_str())), hex(std::string(around.payloadBegin(), around.payloadEnd())));
    ASSERT_NE(nullptr, around.packetInfo());
    EXPECT_FALSE(around.packetInfo()->registrationId());
}

TEST(FrameTest, SerializerLogsAndRefuses) {
    zel::slog::SlogCapture capture;
    Serializer serializer(ClientVersion::Version2_6, boost::none);
    test::TestStatus message(test::TestState::Busy, "c");
    std::string frame;
    ASSERT_TRUE(serializer.serialize(Address("a"), {Address("b")}, message, 45, frame, false));
    EXPECT_TRUE(
        capture.contains("orv::orv_im::Serializer: Including PacketHeader with TestStatus:\nPacketHeader {\n"
                         "  type: 0\n  data: {\n    endPoint: 1\n"));

    test::TestStatus tooLong(test::TestState::Busy, std::string(70000, 'x'));
    frame.clear();
    EXPECT_FALSE(serializer.serialize(tooLong, frame, true));
    EXPECT_TRUE(
        capture.contains("orv::orv_im::Serializer: Unable to serialize ORV_IM TestStatus: "
                         "orv::orv_im::invalid_message: Could not write TestStatus: orv::bits::invalid_lte: "
                         "Cannot finish writing length field for type=130; The payload size=70001 exceeds "
                         "maximum=65535 bytes:\nTestStatus {\n"));
}

TEST(FrameTest, DeserializerErrors) {
    std::string const tleTooShort = "orv::bits::invalid_tle: Too few bytes to represent payload, available=";
    struct Case {
        char const* name;
        std::string frame;
        std::string what;
    } const cases[] = {
        {"empty", "", "ORV_IM message too small; size=0"},
        {"version", bytes("11 2D 00"), "ORV_IM serialization version=17 not supported"},
        {"bad body TLE", bytes("10 2D 80"),
         "ORV_IM TLE serialization invalid: orv::bits::invalid_tle: Failed to read Length field: "
         "orv::bits::invalid_varlength_encoding: 0x80"},
        {"content after PacketInfo",
         bytes(("10 " + body + " 00").c_str()) +
             tle(78, "00 02 01 07 00 00 04 02 00 00 00 00 00 01 03 00 00 04 04 00 00 00 00 00 00 00") + bytes("05"),
         "ORV_IM unexpected content after PacketInfo TLE of size=1"},
        {"PacketInfo of the wrong type", bytes(("10 " + body + " 00 2D 03 00 00 00").c_str()),
         "PacketInfo type incorrect got 45 expected 78"},
        {"source channel id",
         "\x10" + header("urn:pav:channel:channelId", "C1", "urn:pav:mpop", "a") + bytes(body.c_str()),
         "ORV_IM unexpected PacketHeader source address type='urn:pav:channel:channelId'"},
        {"unknown destination type", "\x10" + header("urn:pav:mpop", "a", "urn:pav:other", "a"),
         "ORV_IM unexpected PacketHeader destination address type='urn:pav:other'"},
        {"empty piece between separators", "\x10" + header("urn:pav:mpop", "a", "urn:pav:mpop", "a;;b"),
         "ORV_IM can't parse PacketHeader destination address: orv::orv_im::invalid_address: "},
        {"bad source", "\x10" + header("urn:pav:mpop", "a,", "urn:pav:mpop", "a"),
         "ORV_IM can't parse PacketHeader source address: orv::orv_im::invalid_address: a,"},
        {"empty jid", "\x10" + header("urn:pav:channel:jid", "", "urn:pav:mpop", "a"),
         "ORV_IM can't parse PacketHeader source address: orv::orv_im::invalid_address: JID cannot be empty"},
        {"header without data", bytes("10 40 08 00 02 01 00 00 00 00 00"),
         "PacketHeader missing required field(s): data"},
        {"legacy receipt too short for a TLE", bytes("10 08 04 00 00 00"),
         "ORV_IM TLE serialization invalid: " + tleTooShort + "3, required=4"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ("orv::orv_im::invalid_message: " + c.what, frameError(c.frame)) << c.name;
    }
}

TEST(FrameTest, BodyWalkAndTrailer) {
    zel::slog::SlogCapture capture;
    std::string frame = bytes("10");
    Deserializer single(frame.data(), frame.data() + 1);
    EXPECT_EQ(frame.data() + 1, single.payloadBegin());
    EXPECT_EQ(frame.data() + 1, single.payloadEnd());
    EXPECT_EQ(nullptr, single.header());

    frame = bytes(("10 " + body + " 00 00 00 00").c_str());
    Deserializer zeros(frame.data(), frame.data() + frame.size());
    EXPECT_EQ(frame.data() + 19, zeros.payloadEnd());
    EXPECT_TRUE(capture.contains("orv::orv_im::Deserializer: Ignoring 3 extra zero byte(s) at the end of the message"));

    frame = bytes(("10 " + body + " " + body + " 00").c_str()) +
            tle(78, "00 02 01 01 00 00 04 02 00 00 00 00 00 01 03 00 00 04 04 00 00 00 00 00 00 00") + bytes("00 00");
    Deserializer two(frame.data(), frame.data() + frame.size());
    EXPECT_EQ(frame.data() + 37, two.payloadEnd());
    EXPECT_EQ(ClientVersion::Version1_0, two.packetInfo()->clientVersion());
    EXPECT_TRUE(capture.contains("orv::orv_im::Deserializer: Ignoring 2 extra zero byte(s) at the end of the message"));
}

TEST(FrameTest, LegacyReadReceipts) {
    zel::slog::SlogCapture capture;
    std::string frame = bytes(("10 08 04 00 00 00 07 00 03 61 62 63 " + body).c_str());
    Deserializer stepped(frame.data(), frame.data() + frame.size());
    EXPECT_EQ(frame.data() + frame.size(), stepped.payloadEnd());
    EXPECT_TRUE(capture.contains("orv::orv_im::Deserializer: Found legacy ReadReceipt of length=11"));

    // the promised id is longer than what is left: walked as a TLE of length 4, so its seventh byte
    // (00) ends the body
    capture.clear();
    frame = bytes("10 08 04 00 00 00 07 00 09 61 62 63");
    EXPECT_THROW(Deserializer(frame.data(), frame.data() + frame.size()), invalid_message);
    EXPECT_TRUE(
        capture.contains("orv::orv_im::Deserializer: Legacy ReadReceipt was too short for conversationId; "
                         "will try to parse as normal TLE"));
    capture.clear();
    frame = bytes("10 08 04 00 00 00 07");
    Deserializer shortOne(frame.data(), frame.data() + frame.size());
    EXPECT_EQ(frame.data() + frame.size(), shortOne.payloadEnd());
    EXPECT_TRUE(
        capture.contains("orv::orv_im::Deserializer: Legacy ReadReceipt was too short for conversationId "
                         "length; will try to parse as normal TLE"));
}

TEST(FrameTest, HeaderAndEnvelopeReaders) {
    std::string input = header("urn:pav:mpop", "a", "urn:pav:mpop", "b") + "rest";
    char const* position = input.data();
    PacketHeader read(position, input.data() + input.size());
    EXPECT_EQ("rest", input.substr(static_cast<std::size_t>(position - input.data())));

    struct Case {
        std::string input;
        char const* what;
    } const headerCases[] = {
        {tle(120, "00 02 01 00 00 00 00 00"), "PacketHeader type incorrect got 120 expected 64"},
        {tle(64, "00 02 01 00 00 00 00 00"), "PacketHeader missing required field(s): data"},
        {tle(64, "00 00 02 00 02 01 00 00 00 00 00"),
         "PacketHeaderData missing required field(s): endPoint sourceAddressType sourceAddress "
         "destinationAddressType destinationAddress messageType"},
    };
    for (Case const& c : headerCases) {
        position = c.input.data();
        try {
            PacketHeader header(position, c.input.data() + c.input.size());
            ADD_FAILURE() << c.what;
        } catch (invalid_message const& e) {
            EXPECT_EQ("orv::orv_im::invalid_message: " + std::string(c.what), e.what());
        }
    }
    try {
        PacketHeader header(0, nullptr);
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ("orv::orv_im::invalid_message: PacketHeader field data is required and cannot be null", e.what());
    }

    input = tle(120, "00 00 01 00 00 00");
    position = input.data();
    SubMessageEnvelope empty(position, input.data() + input.size());
    EXPECT_EQ("", empty.data());
    input = tle(120, "00 02 01 01 AA 00 00 00");  // a one-byte Type inside is not the envelope's business
    position = input.data();
    EXPECT_EQ(bytes("01 AA"), SubMessageEnvelope(position, input.data() + input.size()).data());

    Case const envelopeCases[] = {
        {tle(120, "00 01 01 AA 00 01 01 BB 00 00 00"), "SubMessageEnvelope: Found duplicate LTE for data field"},
        {tle(120, "00 01 81 AA 00 00 00"), "SubMessageEnvelope missing required field(s): data"},
    };
    for (Case const& c : envelopeCases) {
        position = c.input.data();
        try {
            SubMessageEnvelope envelope(position, c.input.data() + c.input.size());
            ADD_FAILURE() << c.what;
        } catch (invalid_message const& e) {
            EXPECT_EQ("orv::orv_im::invalid_message: " + std::string(c.what), e.what());
        }
    }
}

}  // namespace
}  // namespace orv::orv_im
