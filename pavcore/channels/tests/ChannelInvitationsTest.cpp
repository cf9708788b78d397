// Channel invitations: recorded from contacts, accepted through a subscription and acknowledged,
// with the messaging core's chat side faked.
#include "pavcore/channels/InvitationCarrier.h"
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <sstream>

namespace pav::test {
namespace {

using orv::json::parser::Value;

class FakeCarrier final : public channels::InvitationCarrier {
public:
    explicit FakeCarrier(db::MasterDb& database) : m_database(database) {}
    void sendChannelInvitation(data::Uri const& invitee, std::string const& channelId,
                               boost::optional<std::string> const& caption, bool single) override {
        calls.push_back("invite " + invitee.text() + " " + channelId + " " + caption.value_or("-") +
                        (single ? " single" : " several"));
    }
    bool sendChannelInvitationAccepted(std::uint32_t id, orv::orv_im::Address const& inviter) override {
        // Acknowledgements leave only after the commit that recorded them.
        calls.push_back("ack " + std::to_string(id) + " " + inviter.text() +
                        (m_database.m_database.isAutocommit() ? "" : " INSIDE TRANSACTION"));
        return true;
    }
    void processCollateralChanges(data::Conversation const&, data::TextMessage const&) override {
        calls.push_back("collateral");
    }
    std::vector<std::string> calls;

private:
    db::MasterDb& m_database;
};

class ChannelInvitationsTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        m_carrier = std::make_unique<FakeCarrier>(database());
        m_channels->setInvitationCarrier(m_carrier.get());
    }
    std::unique_ptr<data::User> user(std::string const& regId, char const* pin) {
        // Invitations reach the channels client from contacts only.
        long long const id = addUser(regId, {pin});
        addContact(id);
        return std::make_unique<data::User>(database(), id);
    }
    std::string status(std::int64_t id) {
        std::ostringstream out;
        out << data::ChannelInvitation(database(), id).status();
        return out.str();
    }
    std::unique_ptr<FakeCarrier> m_carrier;
};

TEST_F(ChannelInvitationsTest, AnIncomingInvitationIsRecordedAndListed) {
    auto sender = user("11", "0000c0c0");
    m_channels->incomingInvitation(*sender, orv::orv_im::ChannelInvitationBlob("Chan", 5));
    EXPECT_EQ(std::vector<std::string>{"collateral"}, m_carrier->calls);
    EXPECT_EQ("Pending", status(1));
    ASSERT_EQ(1u, m_messages.size());
    EXPECT_EQ(
        0u,
        m_messages[0].text.find(
            R"({"listAdd":{"type":"channelInvitation","elements":[{"id":"1","incoming":true,"channelUri":"pavpim://channel/ex/Chan")"));

    // An id that may not reach the store is dropped.
    m_channels->incomingInvitation(*sender, orv::orv_im::ChannelInvitationBlob("a/b", 6));
    EXPECT_EQ(1u, number("select count(*) from ChannelInvitations"));
}

TEST_F(ChannelInvitationsTest, AnInvitationToAStoredChannelIsAcceptedAtOnce) {
    row("Chan", false, true, 0);
    auto sender = user("11", "0000c0c0");
    m_channels->incomingInvitation(*sender, orv::orv_im::ChannelInvitationBlob("Chan", 5));
    EXPECT_EQ((std::vector<std::string>{"ack 5 " + sender->address().text(), "collateral"}), m_carrier->calls);
    EXPECT_EQ("Accepted", status(1));
    EXPECT_NE(std::string::npos, m_messages[0].text.find(R"("status":"Accepted")"));
}

TEST_F(ChannelInvitationsTest, AcceptingSubscribesAndAcknowledgesEveryInviter) {
    std::vector<std::unique_ptr<data::User>> senders;
    senders.push_back(user("11", "0000c0c0"));
    senders.push_back(user("12", "0000c0c1"));
    senders.push_back(user("13", "0000c0c2"));
    for (std::size_t i = 0; i < senders.size(); ++i)
        m_channels->incomingInvitation(*senders[i], orv::orv_im::ChannelInvitationBlob("Chan", 20 + i));
    m_carrier->calls.clear();
    m_messages.clear();
    serve("PUT", "/pavchannels/channels/Chan/subscriptions/asserted", 200);
    serve("GET", "/pavchannels/channels/Chan", 200, document("Chan", "C"));

    m_channels->acceptInvitation("ui", Value(R"({"id":"2"})"));
    waitUntil("subscribed", [&] { return !rows().empty() && rows()[0] == "Chan:0:-:s:C"; });
    EXPECT_EQ(R"({"devices":[{"pin":"0a0b0c0d"}],"joinMethod":"socialInvitation"})", served()[0].body);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < senders.size(); ++i)
        expected.push_back("ack " + std::to_string(20 + i) + " " + senders[i]->address().text());
    std::sort(expected.begin(), expected.end());
    std::sort(m_carrier->calls.begin(), m_carrier->calls.end());
    EXPECT_EQ(expected, m_carrier->calls);
    for (int id : {1, 2, 3}) EXPECT_EQ("Accepted", status(id));
    for (int id : {1, 2, 3})
        EXPECT_TRUE(sent(R"({"listChange":{"type":"channelInvitation","elements":[{"id":")" + std::to_string(id) +
                         R"(","status":"Accepted"}]}})"))
            << id;
}

TEST_F(ChannelInvitationsTest, AFailedSubscriptionLeavesTheInvitationPending) {
    auto sender = user("11", "0000c0c0");
    m_channels->incomingInvitation(*sender, orv::orv_im::ChannelInvitationBlob("Chan", 5));
    m_messages.clear();
    serve("PUT", "/pavchannels/channels/Chan/subscriptions/asserted", 500);
    m_channels->acceptInvitation("ui", Value(R"({"id":"1"})"));
    waitUntil("refused", [&] { return !m_messages.empty(); });
    EXPECT_EQ(R"({"channelSubscribeError":{"channelUri":"pavpim://channel/ex/Chan","error":"GeneralFailure"}})",
              m_messages[0].text);
    EXPECT_EQ("Pending", status(1));
    m_channels->acceptInvitation("ui", Value(R"({"id":"9"})"));
    EXPECT_TRUE(m_log.contains("Error loading channel invitation by db_id: '9'"));
    EXPECT_THROW(m_channels->acceptInvitation("ui", Value(R"({"id":1})")), orv::json::parser::exception);
    EXPECT_THROW(m_channels->acceptInvitation("ui", Value(R"({"id":"1x"})")), orv::json::parser::exception);
}

TEST_F(ChannelInvitationsTest, AContactsAcknowledgementMarksTheSentInvitationAccepted) {
    auto invitee = user("11", "0000c0c0");
    data::ChannelInvitation const sentInvitation(database(), "Chan", 77, boost::none, false);
    std::unique_ptr<data::Participant> participant;
    auto conversation =
        data::Conversation::constructInbound(database(), *invitee, boost::none, boost::none, &participant);
    data::TextMessage::createChannelInvitation(database(), conversation, *participant, false, sentInvitation.id(), 77);

    m_channels->invitationAccepted(*invitee, orv::orv_im::ChannelInvitationAcceptedBlob(78));
    EXPECT_TRUE(m_log.contains("TextMessage not found with externalId=\"78\""));
    EXPECT_EQ("Pending", status(sentInvitation.id()));
    m_channels->invitationAccepted(*invitee, orv::orv_im::ChannelInvitationAcceptedBlob(77));
    EXPECT_EQ("Accepted", status(sentInvitation.id()));
    EXPECT_TRUE(sent(R"({"listChange":{"type":"channelInvitation","elements":[{"id":")" +
                     std::to_string(sentInvitation.id()) + R"(","status":"Accepted"}]}})"));
}

TEST_F(ChannelInvitationsTest, SendingGoesThroughTheConversationManagerPerInvitee) {
    m_channels->sendInvitation(
        "ui",
        Value(R"({"channelUri":"pavpim://channel/ex/Chan","to":["pavpim://user/id/3","bad"],"inviteMessage":"Hi"})"));
    m_channels->sendInvitation("ui", Value(R"({"channelUri":"pavpim://channel/ex/Chan","to":["pavpim://user/id/4"]})"));
    m_channels->sendInvitation("ui", Value(R"({"channelUri":"pavpim://user/id/4","to":["pavpim://user/id/4"]})"));
    EXPECT_EQ((std::vector<std::string>{"invite pavpim://user/id/3 Chan Hi several",
                                        "invite pavpim://user/id/4 Chan - single"}),
              m_carrier->calls);
    EXPECT_TRUE(m_log.contains("Error parsing json: "));
    EXPECT_TRUE(m_log.contains("Can't send channel invitation: "));
}

}  // namespace
}  // namespace pav::test
