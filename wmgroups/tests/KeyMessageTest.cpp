// Key and invitation messages: layouts as written and read back, and what a reader passes over.
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"

#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

namespace tuq::msg::tuqk {
namespace {

Bytes write(OutgoingOuterMessage const& message) {
    utils::DataBuffer buffer;
    message.serialize(buffer);
    return buffer.data();
}

Bytes groupMessage(std::string const& name, std::unique_ptr<OutgoingInnerInvitationMessage> inner) {
    OutgoingGroupMessage message(name);
    message.add(std::move(inner));
    return write(message);
}

std::shared_ptr<IncomingGroupMessage> read(Bytes const& bytes, bool isInvitation) {
    utils::DataBuffer buffer(bytes);
    return IncomingGroupMessage::createInstance(buffer, isInvitation);
}

TEST(KeyMessageTest, SelfPingAndRejectionBytes) {
    EXPECT_EQ(write(OutgoingSelfPingMessage()), (Bytes{0x20, 0x08, 'S', 'e', 'l', 'f', 'P', 'i', 'n', 'g'}));
    struct {
        std::uint8_t reason;
        boost::optional<std::uint16_t> id;
        Bytes inner;
    } const cases[] = {{1, boost::none, {0x7F, 0x01, 0x01}}, {4, std::uint16_t(7), {0x7F, 0x03, 0x04, 0x00, 0x07}}};
    for (auto const& c : cases) {
        Bytes const out = groupMessage("g", std::make_unique<OutgoingInvitationRejectionMessage>(c.reason, c.id));
        Bytes expected{0x01, 0x01, 'g'};
        expected.insert(expected.end(), c.inner.begin(), c.inner.end());
        EXPECT_EQ(out, expected);
        auto in = read(out, false);
        ASSERT_TRUE(in);
        ASSERT_TRUE(in->rejection());
        EXPECT_EQ(in->rejection()->reason, c.reason);
        EXPECT_EQ(in->rejection()->invitationId, c.id);
    }
}

TEST(KeyMessageTest, JoinAndConfirmationsRoundTrip) {
    auto join = std::make_unique<OutgoingJoinMessage>();
    join->invitationId = 0x1234;
    join->spekePublicKey = Bytes(67, 0x02);
    join->verifyingPublicKey = Bytes(67, 0x03);
    join->encryptionPublicKey = Bytes(67, 0x04);
    std::uint64_t const nonce = join->nonce;
    Bytes const out = groupMessage("grp", std::move(join));
    // 01 03 "grp" 30 len(2 + 3 * 68 + 8 + 2 = 216: 81 58) 12 34 ...
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 9), (Bytes{0x01, 0x03, 'g', 'r', 'p', 0x30, 0x81, 0x58, 0x12}));
    EXPECT_EQ(Bytes(out.end() - 2, out.end()), (Bytes{0x00, 0x01}));
    auto in = read(out, false);
    ASSERT_TRUE(in && in->join());
    EXPECT_EQ(in->groupName, "grp");
    EXPECT_EQ(in->join()->invitationId, 0x1234);
    EXPECT_EQ(in->join()->encryptionPublicKey, Bytes(67, 0x04));
    EXPECT_EQ(in->join()->nonce, nonce);
    EXPECT_TRUE(in->join()->flag);

    auto inviter = std::make_unique<OutgoingInviterKeyConfirmationMessage>();
    inviter->invitationId = 9;
    inviter->spekePublicKey = {1};
    inviter->verifyingPublicKey = {2, 2};
    inviter->encryptionPublicKey = {3, 3, 3};
    inviter->keyConfirmation = Bytes(64, 0x55);
    inviter->nonce = 0x0102030405060708;
    auto inInviter = read(groupMessage("g", std::move(inviter)), false);
    ASSERT_TRUE(inInviter && inInviter->inviterKeyConfirmation());
    EXPECT_EQ(inInviter->inviterKeyConfirmation()->keyConfirmation, Bytes(64, 0x55));
    EXPECT_EQ(inInviter->inviterKeyConfirmation()->encryptionPublicKey, (Bytes{3, 3, 3}));
    EXPECT_EQ(inInviter->inviterKeyConfirmation()->nonce, 0x0102030405060708u);

    auto joiner = std::make_unique<OutgoingJoinerKeyConfirmationMessage>();
    joiner->invitationId = 10;
    joiner->keyConfirmation = {9, 8};
    Bytes const joinerBytes = groupMessage("g", std::move(joiner));
    EXPECT_EQ(joinerBytes, (Bytes{0x01, 0x01, 'g', 0x32, 0x05, 0x00, 0x0A, 0x02, 9, 8}));
    auto inJoiner = read(joinerBytes, false);
    ASSERT_TRUE(inJoiner && inJoiner->joinerKeyConfirmation());
    EXPECT_EQ(inJoiner->joinerKeyConfirmation()->keyConfirmation, (Bytes{9, 8}));
}

TEST(KeyMessageTest, JoinWithoutNonceAndFlag) {
    Bytes const bytes{0x01, 0x01, 'g', 0x30, 0x08, 0x00, 0x05, 0x01, 0xAA, 0x01, 0xBB, 0x01, 0xCC};
    auto in = read(bytes, false);
    ASSERT_TRUE(in && in->join());
    EXPECT_EQ(in->join()->invitationId, 5);
    EXPECT_EQ(in->join()->nonce, 0u);
    EXPECT_FALSE(in->join()->flag);
}

TEST(KeyMessageTest, LongGroupNameTravelsWithBase128Length) {
    std::string const name(200, 'n');
    Bytes const out = groupMessage(name, std::make_unique<OutgoingInvitationRejectionMessage>(5, std::uint16_t(1)));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0x01, 0x81, 0x48}));
    auto in = read(out, false);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->groupName, name);
}

TEST(KeyMessageTest, InvitationRoundTripAndFieldRules) {
    orv::pin::Pin const inviter("2a3b4c5d");
    auto invitation = std::make_unique<OutgoingInvitationMessage>(inviter);
    invitation->groupDescription = "desc";
    invitation->inviterName = "Ann";
    invitation->sharedSecret = {0x00, 0x11};
    invitation->invitationId = 0x0102;
    invitation->expiry = 0x1122334455667788;
    invitation->setIconIndex(20);
    invitation->reinvite = true;
    Bytes const out = groupMessage("Team", std::move(invitation));
    Bytes const expected{0x01, 0x04, 'T',  'e',  'a',  'm',  0x07, 0x04, 'd',  'e',  's',  'c',
                         0x02, 0x04, 0x2a, 0x3b, 0x4c, 0x5d, 0x08, 0x03, 'A',  'n',  'n',  0x03,
                         0x02, 0x00, 0x11, 0x05, 0x02, 0x01, 0x02, 0x06, 0x08, 0x11, 0x22, 0x33,
                         0x44, 0x55, 0x66, 0x77, 0x88, 0x0A, 0x02, 0x00, 0x00, 0x0B, 0x01, 0x01};
    EXPECT_EQ(out, expected);
    auto in = read(out, true);
    ASSERT_TRUE(in && in->invitation());
    auto const& i = *in->invitation();
    EXPECT_EQ(in->groupName, "Team");
    EXPECT_EQ(i.groupDescription, "desc");
    EXPECT_EQ(i.inviterPin.text(), "2a3b4c5d");
    EXPECT_EQ(i.inviterName, "Ann");
    EXPECT_EQ(i.sharedSecret, (Bytes{0x00, 0x11}));
    EXPECT_TRUE(i.sharedSecretHint.empty());
    EXPECT_EQ(i.invitationId, 0x0102);
    EXPECT_EQ(i.expiry, std::uint64_t(0x1122334455667788));
    EXPECT_EQ(i.iconIndex, 0);
    EXPECT_TRUE(i.reinvite);

    // An unknown field tag (0x7E) is passed over alone; a cut field keeps what came before.
    Bytes const odd{0x01, 0x01, 'g', 0x7E, 0x05, 0x02, 0x00, 0x09, 0x08, 0x05, 'B'};
    test::LogCapture log;
    auto partial = read(odd, true);
    ASSERT_TRUE(partial && partial->invitation());
    EXPECT_EQ(partial->invitation()->invitationId, 9);
    EXPECT_TRUE(log.contains("IncomingInvitationMessage: deserialization failed"));
}

TEST(KeyMessageTest, CorruptMessagesLeaveThePosition) {
    struct {
        char const* name;
        Bytes bytes;
        bool isInvitation;
    } const cases[] = {
        {"length disagrees", {0x01, 0x01, 'g', 0x32, 0x06, 0x00, 0x0A, 0x02, 9, 8}, false},
        {"unknown keyed tag", {0x01, 0x01, 'g', 0x44, 0x01, 0x00}, false},
        {"invitation without fields", {0x01, 0x01, 'g'}, true},
        {"short join", {0x01, 0x01, 'g', 0x30, 0x08, 0x00, 0x05, 0x09, 0xAA}, false},
        {"rejection cut", {0x01, 0x01, 'g', 0x7F, 0x03, 0x04}, false},
        {"not 0x01", {0x02, 0x01, 'g'}, false},
        {"empty", {}, false},
    };
    for (auto const& c : cases) {
        utils::DataBuffer buffer(c.bytes);
        EXPECT_FALSE(IncomingGroupMessage::createInstance(buffer, c.isInvitation)) << c.name;
        EXPECT_EQ(buffer.getPosition(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace tuq::msg::tuqk
