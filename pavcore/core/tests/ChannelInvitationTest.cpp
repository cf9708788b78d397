#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/ChannelJoinReason.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/ChannelFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/Address.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <sstream>

namespace pav::data {
namespace {

class ChannelInvitationTest : public test::ChannelFixture {
protected:
    ChannelInvitationTest() {
        m_clock = orv::io::Clock([] { return std::int64_t(1700000000) * 1000 + 500; });
    }
};

TEST_F(ChannelInvitationTest, createdPendingAndUnread) {
    auto const before = static_cast<std::uint64_t>(m_clock.seconds());
    ChannelInvitation const invitation(database(), "Chan", 7, boost::none, true);
    EXPECT_EQ(invitation.status(), ChannelInvitation::Status::Pending);
    EXPECT_FALSE(invitation.isRead());
    EXPECT_GE(invitation.timestamp(), before);
    EXPECT_LE(invitation.timestamp(), static_cast<std::uint64_t>(m_clock.seconds()));

    ChannelInvitation const loaded(database(), invitation.id());
    EXPECT_EQ(loaded.externalId(), 7);
    EXPECT_EQ(element(loaded), "{\"id\":\"" + std::to_string(invitation.id()) +
                                   "\",\"incoming\":true,\"channelUri\":\"pavpim://channel/ex/Chan\",\"timestamp\":\"" +
                                   std::to_string(invitation.timestamp()) + "\",\"status\":\"Pending\"}");
    std::ostringstream printed;
    printed << loaded;
    EXPECT_EQ(printed.str(),
              "pav::data::ChannelInvitation[id=1, channelId=Chan, externalId=7, incoming=true, status=Pending]");

    ChannelInvitation const sent(database(), "Chan", 8, std::string("Join \"us\""), false);
    EXPECT_EQ(element(ChannelInvitation(database(), orv::json::parser::Object(R"({"id":"2"})"))),
              "{\"id\":\"2\",\"incoming\":false,\"channelUri\":\"pavpim://channel/ex/Chan\",\"timestamp\":\"" +
                  std::to_string(sent.timestamp()) +
                  "\",\"status\":\"Pending\",\"inviteMessage\":\"Join \\\"us\\\"\"}");

    // A stored row without external id and caption prints only what it has.
    exec(
        "insert into ChannelInvitations (ExternalChannelId, Timestamp, Incoming, IsRead, Status)"
        " values ('X', 5, 0, 1, 2)");
    std::ostringstream bare;
    bare << ChannelInvitation(database(), 3);
    EXPECT_EQ(bare.str(), "pav::data::ChannelInvitation[id=3, channelId=X, incoming=false, status=FailedToSubscribe]");
}

TEST_F(ChannelInvitationTest, loadingErrors) {
    try {
        ChannelInvitation(database(), 9);
        FAIL();
    } catch (not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: ChannelInvitation not found for the given id=9");
    }
    EXPECT_THROW(ChannelInvitation(database(), orv::json::parser::Object(R"({})")), orv::json::parser::no_such_key);
    EXPECT_THROW(ChannelInvitation(database(), orv::json::parser::Object(R"({"id":null})")),
                 orv::json::parser::null_value);
    EXPECT_THROW(ChannelInvitation(database(), orv::json::parser::Object(R"({"id":1})")),
                 orv::json::parser::wrong_type);
}

TEST_F(ChannelInvitationTest, listsAndUpdates) {
    ChannelInvitation const a(database(), "Chan", 1, boost::none, true);
    ChannelInvitation const b(database(), "Chan", 2, boost::none, false);
    ChannelInvitation const c(database(), "Other", 3, boost::none, true);
    std::vector<ChannelInvitation> all;
    ASSERT_TRUE(ChannelInvitation::loadAll(database(), all));
    EXPECT_EQ(all.size(), 3u);
    std::vector<ChannelInvitation> incoming;
    ASSERT_TRUE(ChannelInvitation::loadAllIncoming(database(), "Chan", incoming));
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_EQ(incoming[0].id(), a.id());

    ASSERT_TRUE(ChannelInvitation::update(database(), {a.id(), ChannelInvitation::Status::Accepted}));
    EXPECT_EQ(ChannelInvitation(database(), a.id()).status(), ChannelInvitation::Status::Accepted);
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(ChannelInvitation::update(database(), {99, ChannelInvitation::Status::Accepted}));
    EXPECT_TRUE(
        capture.contains("pav::data::ChannelInvitation::update(): Error updating ChannelInvitation with id=99"));

    EXPECT_EQ(element(ChannelInvitation::Update(4, ChannelInvitation::Status::FailedToSubscribe)),
              "{\"id\":\"4\",\"status\":\"FailedToSubscribe\"}");

    EXPECT_TRUE(ChannelInvitation::remove(database(), b.id()));
    EXPECT_TRUE(ChannelInvitation::remove(database(), b.id()));
    ASSERT_TRUE(ChannelInvitation::loadAll(database(), all));
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(ChannelInvitationTest, incomingWithTheirSenders) {
    ChannelInvitation const received(database(), "Chan", 1, std::string("hi"), true);
    ChannelInvitation const sent(database(), "Chan", 2, boost::none, false);
    ChannelInvitation const withoutMessage(database(), "Chan", 3, boost::none, true);
    ChannelInvitation const elsewhere(database(), "Other", 4, boost::none, true);
    exec(
        "insert into Users (UserId, RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored)"
        " values (5, 77, 0, 'Bob', '', '', '', 0)");
    exec("insert into UserPins (UserId, Pin) values (5, '2a3b4c5d')");
    exec(
        "insert into Conversations (ConversationId, UriId, ExternalId, IsPrivate, Subject, IsSubjectDirty,"
        " IsConference, MessageCount, MessageOrdinal, MessageTimestamp, Timestamp)"
        " values (1, 'u1', 'e1', 0, '', 0, 0, 0, 0, 0, 0)");
    exec(
        "insert into Participants (ParticipantId, ConversationId, UserId, IsActive, IsInitial, Timestamp)"
        " values (1, 1, 5, 1, 1, 0), (2, 1, 0, 1, 1, 0)");
    std::string const message =
        "insert into TextMessages (Ordinal, PacketId, ConversationId, ParticipantId, Type,"
        " IsInbound, State, Timestamp, Content, ChannelInvitationId) values ";
    exec(message + "(1, 0, 1, 1, 0, 1, 4, 0, '', " + std::to_string(received.id()) + ")");
    exec(message + "(2, 0, 1, 2, 0, 0, 4, 0, '', " + std::to_string(sent.id()) + ")");
    exec(message + "(3, 0, 1, 1, 0, 1, 4, 0, '', " + std::to_string(elsewhere.id()) + ")");

    std::vector<ChannelInvitation::WithSender> pairs;
    ASSERT_TRUE(ChannelInvitation::loadIncomingWithSenders(database(), "Chan", pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first->id(), received.id());
    EXPECT_EQ(pairs[0].first->caption(), std::string("hi"));
    EXPECT_EQ(pairs[0].second.text(), "77/2a3b4c5d");

    // A message whose participant's user is gone.
    exec("pragma foreign_keys = 0");
    exec("delete from Users where UserId = 5");
    exec("pragma foreign_keys = 1");
    zel::slog::SlogCapture capture;
    EXPECT_FALSE(ChannelInvitation::loadIncomingWithSenders(database(), "Chan", pairs));
    EXPECT_TRUE(capture.contains(
        "pav::data::ChannelInvitation:: Error retrieving incoming channel invitations for channelId=Chan; "));
}

TEST(ChannelJoinReasonTest, namesByIndex) {
    char const* const names[] = {"nfc",    "barcode",      "channelPIN",      "socialInvitation",
                                 "search", "promotedPost", "promotedChannel", "featuredChannel",
                                 "uri",    "unknown",      "pushedChannel",   "pushedInvitation"};
    for (std::size_t i = 0; i < ChannelJoinReason::count; ++i) {
        std::size_t index = 99;
        EXPECT_TRUE(ChannelJoinReason::fromString(names[i], index));
        EXPECT_EQ(index, i);
        std::string text;
        EXPECT_TRUE(ChannelJoinReason::toString(i, text));
        EXPECT_EQ(text, names[i]);
    }
    std::size_t index = 99;
    EXPECT_FALSE(ChannelJoinReason::fromString("NFC", index));
    EXPECT_FALSE(ChannelJoinReason::fromString("pushInvitation", index));
    EXPECT_EQ(index, 99u);
    std::string text;
    EXPECT_FALSE(ChannelJoinReason::toString(12, text));
    EXPECT_EQ(text, "unknown");
}

}  // namespace
}  // namespace pav::data
