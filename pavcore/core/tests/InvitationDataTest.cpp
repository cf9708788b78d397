#include "pavcore/core/invitation/InvitationData.h"

#include "pavcore/core/invitation/exceptions.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/log/SlogHelper.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>
#include <sstream>

namespace pav::invitation {
namespace {

using Response = data::Invitation::Response;

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += char(b);
    return out;
}

InvitationData parse(std::string const& record, std::size_t* consumed = nullptr) {
    auto const* begin = reinterpret_cast<std::uint8_t const*>(record.data());
    auto const* pos = begin;
    InvitationData data(pos, begin + record.size());
    if (consumed) *consumed = std::size_t(pos - begin);
    return data;
}

// The what() text of parsing the record, or "" when it parses; the position must stay put.
std::string failure(std::string const& record) {
    auto const* begin = reinterpret_cast<std::uint8_t const*>(record.data());
    auto const* pos = begin;
    try {
        InvitationData data(pos, begin + record.size());
    } catch (invalid_invitation const& e) {
        EXPECT_EQ(begin, pos);
        return e.what();
    }
    return "";
}

std::string const version = bytes({1, 1});
std::string const typeNew = bytes({1, 0, 1, 1});
std::string const typeAccept = bytes({1, 0, 1, 2});
std::string const cookie7 = bytes({4, 0, 2, 0, 0, 0, 7});
std::string const endMarker = bytes({0, 0, 0x50});

TEST(InvitationDataTest, exceptionTexts) {
    EXPECT_STREQ("pav::invitation::exception", exception().what());
    EXPECT_STREQ("pav::invitation::invalid_invitation: x", invalid_invitation("x").what());
    try {
        throw invalid_invitation("y");
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ("pav::invitation::invalid_invitation: y", e.what());
    }
}

TEST(InvitationDataTest, defaultFieldsEncodeToTheKnownBytes) {
    InvitationData::Fields fields;
    fields.cookie = 1;
    InvitationData const data(fields);
    EXPECT_EQ(bytes({1, 1, 1, 0, 1, 1, 4, 0, 2, 0, 0, 0, 1, 0, 0, 4, 0,   0,
                     5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 1, 0, 3, 0, 0, 0, 0x50}),
              data.data());
    // Absent keys become present and empty.
    ASSERT_TRUE(data.publicKey());
    EXPECT_EQ("", *data.publicKey());
    std::ostringstream printed;
    printed << data;
    EXPECT_EQ("pav::invitation::InvitationData", printed.str());
}

TEST(InvitationDataTest, everyFieldSurvivesTheRoundTrip) {
    InvitationData::Fields fields;
    fields.type = Response::Accept;
    fields.cookie = 0xA1B2C3D4;
    fields.displayName = "Zoë";
    fields.publicKey = bytes({0, 1, 2, 0xFF});
    fields.encryptedPin = "pin";
    fields.encryptedPassword = "password";
    fields.registrationId = -0x0102030405060708LL;
    fields.confirm = "confirm";
    fields.securityQuestion = "Wo ist Zoë?";
    fields.senderPin = "2a4f00c1";
    fields.clientVersion = 0x0A00;
    InvitationData const written(fields);
    // The registration id is little-endian, the client version and the cookie big-endian.
    EXPECT_NE(std::string::npos,
              written.data().find(bytes({8, 0, 0x0A, 0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE})));
    EXPECT_NE(std::string::npos, written.data().find(bytes({2, 0, 0x0B, 0x0A, 0x00})));
    EXPECT_NE(std::string::npos, written.data().find(bytes({4, 0, 2, 0xA1, 0xB2, 0xC3, 0xD4})));
    // A non-ASCII question travels as UTF-16 big-endian behind FE FF.
    EXPECT_NE(std::string::npos, written.data().find(bytes({24, 0, 8, 0xFE, 0xFF, 0, 'W', 0, 'o'})));

    std::string record = written.data() + "trailing";
    std::size_t consumed = 0;
    InvitationData const read = parse(record, &consumed);
    EXPECT_EQ(written.data().size(), consumed);
    EXPECT_EQ(written.data(), read.data());
    EXPECT_EQ(Response::Accept, read.type());
    EXPECT_EQ(0xA1B2C3D4u, read.cookie());
    EXPECT_EQ(fields.displayName, read.displayName());
    EXPECT_EQ(fields.publicKey, read.publicKey());
    EXPECT_EQ(fields.encryptedPin, read.encryptedPin());
    EXPECT_EQ(fields.encryptedPassword, read.encryptedPassword());
    EXPECT_EQ(fields.registrationId, read.registrationId());
    EXPECT_EQ(fields.confirm, read.confirm());
    EXPECT_EQ(fields.securityQuestion, read.securityQuestion());
    EXPECT_EQ(fields.senderPin, read.senderPin());
    EXPECT_EQ(fields.clientVersion, read.clientVersion());
}

TEST(InvitationDataTest, malformedRecordsAreRefusedWithTheirReason) {
    std::string const prefix = "pav::invitation::invalid_invitation: ";
    std::string const underflow =
        "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes available=";
    struct Case {
        std::string record;
        std::string what;
    } const cases[] = {
        {bytes({1, 2}) + typeNew, "Received unsupported version=0102"},
        {"", "Can't parse invitation at pos=0: " + underflow + "0, required=2"},
        {version, "Can't parse invitation; missing Type tag=0x01"},
        {version + typeNew, "Can't parse invitation; missing Cookie tag=02"},
        {version + typeNew + cookie7, "Can't parse invitation; missing End marker tag=50"},
        {version + typeNew + bytes({3, 0, 2, 0, 0, 7}) + endMarker,
         "Can't parse invitation at pos=9: " + underflow + "3, required=4"},
        {version + typeNew + bytes({9, 0, 4, 1, 2}),
         "Can't parse invitation at pos=9; too few bytes to represent LTE payload, available=2, required=9"},
        {version + typeNew + bytes({5}), "Can't parse invitation at pos=6: " + underflow + "1, required=2"},
        {version + typeNew + typeNew, "Received duplicate Type tag=0x01"},
        {version + typeNew + cookie7 + cookie7, "Received duplicate Cookie tag=0x02"},
        {version + bytes({0, 0, 4, 0, 0, 4}), "Received duplicate PublicKey tag=0x04"},
        {version + bytes({0, 0, 5, 0, 0, 5}), "Received duplicate EncryptedPin tag=0x05"},
        {version + bytes({0, 0, 6, 0, 0, 6}), "Received duplicate Confirm tag=0x06"},
        {version + bytes({0, 0, 7, 0, 0, 7}), "Received duplicate EncryptedPassword tag=0x07"},
        {version + bytes({8, 0, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 8, 0, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8}),
         "Received duplicate RegistrationId tag=0x0a"},
        {version + bytes({1, 0, 0x2A, 'a', 1, 0, 0xAA, 'b'}), "Received duplicate DisplayName tag=0xaa"},
        {version + bytes({1, 0, 0x2F, 'a', 1, 0, 0x2F, 'b'}), "Received duplicate SenderPin tag=0x2f"},
        {version + bytes({2, 0, 0x0B, 7, 0, 2, 0, 0x0B, 7, 0}), "Received duplicate ClientVersion tag=0x0b"},
        {version + bytes({7, 0, 0x0A, 1, 2, 3, 4, 5, 6, 7}),
         "Can't parse invitation at pos=5: " + underflow + "7, required=8"},
        {version + bytes({1, 0, 0x0B, 7}), "Can't parse invitation at pos=5: " + underflow + "1, required=2"},
        {version + bytes({3, 0, 8, 0xFE, 0xFF, 0}), "Received SecurityQuestion with invalid UTF-16 content"},
    };
    for (auto const& c : cases) EXPECT_EQ(prefix + c.what, failure(c.record)) << c.what;
}

TEST(InvitationDataTest, longerFixedValuesKeepTheirFirstBytesAndUnknownTagsAreSkipped) {
    zel::slog::SlogCapture capture;
    int const threshold = orv::log::detail::SlogHelper::m_logThreshold;
    orv::log::detail::setThreshold(6);
    // Cookie with L = 6, an unknown tag 0x03 and a Type with two bytes.
    std::string const record = version + bytes({2, 0, 1, 1, 9}) + bytes({6, 0, 2, 0, 0, 1, 2, 0xEE, 0xFF}) +
                               bytes({1, 0, 3, 0xAB}) + endMarker + "after";
    std::size_t consumed = 0;
    InvitationData const data = parse(record, &consumed);
    EXPECT_EQ(Response::New, data.type());
    EXPECT_EQ(0x102u, data.cookie());
    EXPECT_EQ(record.size() - 5, consumed);
    EXPECT_EQ(record.substr(0, consumed), data.data());
    // Absent fields stay absent when read.
    EXPECT_FALSE(data.publicKey());
    EXPECT_FALSE(data.clientVersion());
    EXPECT_TRUE(capture.contains(
        "pav::invitation::InvitationData: Ignoring unsupported invitation field tag=0x03, value (in hex): ab"));
    orv::log::detail::setThreshold(threshold);
}

TEST(InvitationDataTest, answersFromOldClientsLoseTheirDisplayName) {
    std::string const name = bytes({3, 0, 0x2A, 'B', 'o', 'b'});
    struct Case {
        std::string type;
        std::string clientVersion;
        bool kept;
    } const cases[] = {
        {typeAccept, "", false},
        {typeAccept, bytes({2, 0, 0x0B, 0x06, 0xFF}), false},
        {typeAccept, bytes({2, 0, 0x0B, 0x07, 0x00}), true},
        {typeNew, "", true},
        {bytes({1, 0, 1, 5}), bytes({2, 0, 0x0B, 0x0A, 0x00}), true},
    };
    for (auto const& c : cases) {
        InvitationData const data = parse(version + c.type + cookie7 + name + c.clientVersion + endMarker);
        EXPECT_EQ(c.kept, bool(data.displayName())) << c.clientVersion.size();
        if (c.kept) {
            EXPECT_EQ("Bob", *data.displayName());
        }
    }
    // The old tag is read into the same field.
    EXPECT_EQ("Al", *parse(version + typeNew + cookie7 + bytes({2, 0, 0xAA, 'A', 'l'}) + endMarker).displayName());
}

TEST(InvitationDataTest, securityQuestionsAsTheWriterSendsThem) {
    InvitationData::Fields fields;
    fields.cookie = 3;
    fields.displayName = std::string();  // an empty name is not written
    InvitationData const empty(fields);
    EXPECT_NE(std::string::npos, empty.data().find(bytes({0, 0, 8, 1, 0, 3, 0})));
    EXPECT_EQ(std::string::npos, empty.data().find(bytes({0, 0x2A})));

    fields.securityQuestion = "Which city? 東京";
    InvitationData const wide(fields);
    EXPECT_EQ(fields.securityQuestion, parse(wide.data()).securityQuestion());
    EXPECT_NE(std::string::npos, wide.data().find(bytes({1, 0, 3, 1})));
    fields.securityQuestion = "plain";
    InvitationData const plain(fields);
    EXPECT_NE(std::string::npos, plain.data().find(bytes({5, 0, 8, 'p', 'l', 'a', 'i', 'n'})));
    // A repeated plain question replaces the first.
    EXPECT_EQ("b",
              parse(version + typeNew + cookie7 + bytes({1, 0, 8, 'a', 1, 0, 8, 'b'}) + endMarker).securityQuestion());
}

}  // namespace
}  // namespace pav::invitation
