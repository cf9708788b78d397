// Group sync messages: byte layout as written, read back with the sender's key, and refusal of what
// the sender's member key did not sign.
#include "runtime/io/Clock.h"
#include "wmgroups/msg/tuqd/IncomingGroupSyncMessage.h"
#include "wmgroups/msg/tuqd/IncomingSyncMessages.h"
#include "wmgroups/msg/tuqd/OutgoingGroupSyncMessage.h"

#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

#include <gtest/gtest.h>

namespace tuq::msg::tuqd {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string const& s) { return Bytes(s.begin(), s.end()); }

Bytes timeBytes(std::uint64_t t) {
    Bytes out;
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(std::uint8_t(t >> shift));
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto const& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes bodyOf(OutgoingInnerSyncMessage const& message) {
    utils::DataBuffer buffer;
    message.serialize(buffer);
    return buffer.data();
}

class GroupSyncMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto signing = crypto::generateKeyPair();
        auto member = crypto::generateKeyPair();
        ASSERT_TRUE(signing && member);
        m_signing = *signing;
        m_senderKey.pin = orv::pin::Pin("0a0b0c0d");
        m_senderKey.verificationKey = signing->publicKey;
        m_senderKey.encryptionKey = member->publicKey;
    }

    Bytes write(OutgoingGroupSyncMessage const& message) {
        utils::DataBuffer buffer;
        message.serialize(buffer);
        return buffer.data();
    }

    std::shared_ptr<IncomingGroupSyncMessage> read(Bytes const& datagram, database::MemberKey const* key,
                                                   int* reports = nullptr) {
        utils::DataBuffer buffer(datagram);
        MessageContext context{"0a0b0c0d", buffer};
        return IncomingGroupSyncMessage::createInstance(context, key, orv::io::Clock().milliseconds(), [reports] {
            if (reports) ++*reports;
        });
    }

    // A datagram around a payload of our own making, signed like the sender signs.
    Bytes signedDatagram(std::string const& group, Bytes const& payload) {
        utils::DataBuffer signedData;
        signedData.writeString(group, utils::DataBuffer::Length::base128);
        signedData.writeBytes(payload, false);
        Bytes signature;
        EXPECT_TRUE(crypto::sign(m_signing.privateKey, signedData.data(), signature));
        utils::DataBuffer rest;
        rest.writeByte(0x00);
        rest.writeBytes(signature);
        rest.writeBytes(payload, false);
        utils::DataBuffer out;
        out.writeByte(0x01);
        out.writeString(group, utils::DataBuffer::Length::base128);
        out.writeByte(0x05);
        out.writeBuffer(rest);
        return out.data();
    }

    crypto::PublicPrivateKeyPair m_signing;
    database::MemberKey m_senderKey;
};

TEST_F(GroupSyncMessageTest, PingMessageLayoutAndReadBack) {
    std::vector<database::MemberKey> const none;
    OutgoingGroupSyncMessage message("grp", none, m_signing.privateKey);
    message.add(std::make_unique<OutgoingPingMessage>());
    Bytes const out = write(message);
    // 01, name, 02 43 + key, 05 len(137), 00 81 04 + signature, 12 00.
    ASSERT_EQ(out.size(), 1u + 4 + 2 + 67 + 1 + 2 + (1 + 2 + 132 + 2));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 7), (Bytes{0x01, 0x03, 'g', 'r', 'p', 0x02, 0x43}));
    std::size_t at = 7 + 67;
    EXPECT_EQ(Bytes(out.begin() + at, out.begin() + at + 6), (Bytes{0x05, 0x81, 0x09, 0x00, 0x81, 0x04}));
    EXPECT_EQ(Bytes(out.end() - 2, out.end()), (Bytes{0x12, 0x00}));

    auto in = read(out, &m_senderKey);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->groupName, "grp");
    EXPECT_EQ(in->sender, "0a0b0c0d");
    ASSERT_EQ(in->messages.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<IncomingPingMessage>(in->messages[0]));
}

TEST_F(GroupSyncMessageTest, InnerBodiesAreWrittenAsFramed) {
    database::Record record("k1", std::string("v"));
    record.time = 0x0102030405060708;
    record.author = orv::pin::Pin("12345678");
    Bytes const t = timeBytes(0x0102030405060708);
    struct {
        char const* name;
        std::unique_ptr<OutgoingInnerSyncMessage> message;
        Bytes body;
        std::uint32_t estimate;
    } cases[] = {
        {"hello", std::make_unique<OutgoingHelloMessage>(), cat({{0x11, 0x08, 0x21, 0x06}, bytesOf("~Admin")}), 6 + 7},
        {"sendAll", std::make_unique<OutgoingSendAllMessage>(0x0102030405060708), cat({{0x13, 0x08}, t}), 10},
        {"create", std::make_unique<OutgoingCreateDatabaseMessage>("IM:c", 0x0102030405060708),
         cat({{0x14, 0x10, 0x21, 0x04}, bytesOf("IM:c"), {0x35, 0x08}, t}), 4 + 17},
        {"record", std::make_unique<OutgoingRecordMessage>("IM:c", record),
         cat({{0x14, 0x1D, 0x21, 0x04},
              bytesOf("IM:c"),
              {0x34, 0x04, 0x12, 0x34, 0x56, 0x78, 0x35, 0x08},
              t,
              {0x31, 0x02, 'k', '1', 0x32, 0x01, 'v'}}),
         4 + 7 + 6 + 2 + 16 + 1 + 6},
        {"sendAll record", std::make_unique<OutgoingRecordMessage>("IM:c", record, OutgoingSendAllMessage(5)),
         cat({{0x13, 0x08},
              timeBytes(5),
              {0x14, 0x1D, 0x21, 0x04},
              bytesOf("IM:c"),
              {0x34, 0x04, 0x12, 0x34, 0x56, 0x78, 0x35, 0x08},
              t,
              {0x31, 0x02, 'k', '1', 0x32, 0x01, 'v'}}),
         10 + 4 + 7 + 6 + 2 + 16 + 1 + 6},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(bodyOf(*c.message), c.body) << c.name;
        EXPECT_EQ(c.message->getSizeEstimate(), c.estimate) << c.name;
    }
    database::Record nullValue("k");
    EXPECT_EQ(bodyOf(OutgoingRecordMessage("T", nullValue)),
              cat({{0x14, 0x10, 0x21, 0x01, 'T', 0x35, 0x08}, timeBytes(0), {0x31, 0x01, 'k'}}));
}

TEST_F(GroupSyncMessageTest, RecordsRoundTripWithPinsValuesAndSendAll) {
    std::string const withNul("x\0y", 3);
    database::Record text("t", withNul);
    text.time = 111;
    text.author = orv::pin::Pin("11111111");
    text.creator = orv::pin::Pin("22222222");
    database::Record bytes("b", Bytes{0, 0, 7});
    bytes.time = 222;
    database::Record deleted("d");
    deleted.time = 333;
    std::vector<database::MemberKey> recipients{m_senderKey, m_senderKey};
    OutgoingGroupSyncMessage message("group name", recipients, m_signing.privateKey);
    message.add(std::make_unique<OutgoingRecordMessage>("Lists:a", text));
    message.add(std::make_unique<OutgoingRecordMessage>("Lists:a", bytes, OutgoingSendAllMessage(44)));
    message.add(std::make_unique<OutgoingRecordMessage>("Lists:a", deleted));
    message.add(std::make_unique<OutgoingCreateDatabaseMessage>("IM:z", 555));
    message.add(std::make_unique<OutgoingSendAllMessage>(66));
    message.add(std::make_unique<OutgoingHelloMessage>());
    message.add(std::make_unique<OutgoingPingMessage>());
    Bytes const out = write(message);
    // Two 0x03 entries of 36 bytes follow the ephemeral key.
    std::size_t const header = 1 + 1 + 10 + 2 + 67;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(out[header + i * 38], 0x03);

    test::LogCapture log;
    auto in = read(out, &m_senderKey);
    ASSERT_TRUE(in);
    EXPECT_TRUE(log.contains("::readMessageSignature: Signatures match"));
    EXPECT_TRUE(log.contains("Read empty record"));
    ASSERT_EQ(in->messages.size(), 7u);
    auto r0 = std::dynamic_pointer_cast<IncomingRecordMessage>(in->messages[0]);
    ASSERT_TRUE(r0);
    EXPECT_EQ(r0->tableName, "Lists:a");
    EXPECT_EQ(*r0->record.m_string, withNul);
    EXPECT_EQ(r0->record.time, 111u);
    EXPECT_EQ(r0->record.author.text(), "11111111");
    EXPECT_EQ(r0->record.creator.text(), "22222222");
    EXPECT_NE(r0->record.timeReceived, 0u);
    EXPECT_FALSE(r0->sendAll);

    auto r1 = std::dynamic_pointer_cast<IncomingRecordMessage>(in->messages[1]);
    ASSERT_TRUE(r1);
    EXPECT_EQ(*r1->record.getByteArray(), (Bytes{0, 0, 7}));
    // Zero PINs on the wire become the sender's.
    EXPECT_EQ(r1->record.author.text(), "0a0b0c0d");
    EXPECT_EQ(r1->record.creator.text(), "0a0b0c0d");
    ASSERT_TRUE(r1->sendAll);
    EXPECT_EQ(r1->sendAll->time, 44u);

    auto r2 = std::dynamic_pointer_cast<IncomingRecordMessage>(in->messages[2]);
    ASSERT_TRUE(r2);
    EXPECT_TRUE(r2->record.isNull());
    EXPECT_EQ(r2->record.kind, database::RecordBase::KIND_STRING);

    auto create = std::dynamic_pointer_cast<IncomingCreateDatabaseMessage>(in->messages[3]);
    ASSERT_TRUE(create);
    EXPECT_EQ(create->tableName, "IM:z");
    EXPECT_EQ(create->time, 555u);
    auto sendAll = std::dynamic_pointer_cast<IncomingSendAllMessage>(in->messages[4]);
    ASSERT_TRUE(sendAll);
    EXPECT_EQ(sendAll->time, 66u);
    auto hello = std::dynamic_pointer_cast<IncomingHelloMessage>(in->messages[5]);
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->tableName, "~Admin");
    EXPECT_TRUE(std::dynamic_pointer_cast<IncomingPingMessage>(in->messages[6]));
}

TEST_F(GroupSyncMessageTest, UnverifiableMessagesAreRefusedWhole) {
    std::vector<database::MemberKey> const none;
    database::Record record("k", std::string("v"));
    OutgoingGroupSyncMessage message("g", none, m_signing.privateKey);
    message.add(std::make_unique<OutgoingRecordMessage>("IM:a", record));
    Bytes const good = write(message);

    Bytes tampered = good;
    tampered.back() ^= 0x01;
    auto other = crypto::generateKeyPair();
    database::MemberKey wrongKey = m_senderKey;
    wrongKey.verificationKey = other->publicKey;
    // Without the signature block: 01, name, then the payload alone.
    Bytes unsigned_ = signedDatagram("g", Bytes{0x12, 0x00});
    unsigned_.erase(unsigned_.begin() + 2, unsigned_.begin() + 2 + 3 + 1 + 2 + 132);

    struct {
        char const* name;
        Bytes datagram;
        database::MemberKey const* key;
    } const cases[] = {
        {"tampered", tampered, &m_senderKey},
        {"wrong key", good, &wrongKey},
        {"no member key", good, nullptr},
        {"no signature", unsigned_, &m_senderKey},
    };
    for (auto const& c : cases) {
        test::LogCapture log;
        int reports = 0;
        EXPECT_FALSE(read(c.datagram, c.key, &reports)) << c.name;
        EXPECT_EQ(reports, 1) << c.name;
        EXPECT_TRUE(log.contains("refused (PIN=0a0b0c0d)")) << c.name;
    }
    int reports = 0;
    EXPECT_TRUE(read(good, &m_senderKey, &reports));
    EXPECT_EQ(reports, 0);
}

TEST_F(GroupSyncMessageTest, MalformedDatagrams) {
    Bytes const ping{0x12, 0x00};
    Bytes wrongSize = signedDatagram("g", ping);
    wrongSize[3] += 1;  // the 0x05 length
    // An inner frame claiming more than its body holds.
    Bytes const longFrame = signedDatagram("g", Bytes{0x20, 0x09, 0x13, 0x08, 0, 0, 0, 0, 0, 0, 0, 1});
    struct {
        char const* name;
        Bytes datagram;
    } const cases[] = {
        {"empty", {}},
        {"not 0x01", {0x02, 0x01, 'g'}},
        {"outer size", wrongSize},
        {"inner size", longFrame},
        {"short name", {0x01, 0x05, 'g'}},
    };
    for (auto const& c : cases) {
        utils::DataBuffer buffer(c.datagram);
        MessageContext context{"0a0b0c0d", buffer};
        EXPECT_FALSE(IncomingGroupSyncMessage::createInstance(context, &m_senderKey, 0)) << c.name;
        EXPECT_EQ(buffer.getPosition(), 0u) << c.name;
    }
}

TEST_F(GroupSyncMessageTest, BadInnerMessagesAreSkippedAndTheRestDelivered) {
    Bytes const badValue =
        cat({{0x20, 0x15, 0x14, 0x13, 0x21, 0x01, 'T', 0x35, 0x08}, timeBytes(1), {0x31, 0x01, 'k', 0x39, 0x01, 'v'}});
    Bytes const payload =
        cat({{0x12, 0x00}, {0x21, 0x02, 0xAA, 0xBB}, badValue, {0x20, 0x02, 0x77, 0x00}, {0x12, 0x00}});
    test::LogCapture log;
    auto in = read(signedDatagram("g", payload), &m_senderKey);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->messages.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<IncomingPingMessage>(in->messages[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<IncomingPingMessage>(in->messages[1]));
    EXPECT_TRUE(log.contains(" INVALID INCOMING MESSAGE DETECTED: 21 payloadSize=2"));
    EXPECT_TRUE(log.contains("Bad record value type: 9"));
    EXPECT_TRUE(log.contains("Cannot create record - resetting buffer"));
}

TEST_F(GroupSyncMessageTest, SerialisingNeedsMessagesAndUsableKeys) {
    std::vector<database::MemberKey> const none;
    OutgoingGroupSyncMessage empty("g", none, m_signing.privateKey);
    utils::DataBuffer buffer;
    EXPECT_THROW(empty.serialize(buffer), utils::serialization_error);

    database::MemberKey broken;
    broken.encryptionKey = Bytes(67, 0x07);
    std::vector<database::MemberKey> const recipients{broken};
    OutgoingGroupSyncMessage message("g", recipients, m_signing.privateKey);
    message.add(std::make_unique<OutgoingPingMessage>());
    test::LogCapture log;
    EXPECT_THROW(message.serialize(buffer), utils::serialization_error);
    EXPECT_TRUE(log.contains("TUQ::msg::tuqdprv_writeEncryptedMessageKey: Failed to compute encryption header"));
}

}  // namespace
}  // namespace tuq::msg::tuqd
