// The conference protocol between three phones (A, B, C) whose datagrams are handed on by PIN as
// the server forwards them: invite, ack, join, leave, the owner's leaving, and the owner's answer
// to a member's request to invite somebody into a private conference.
#include "pavcore/core/tests/ConversationManagerTestPeer.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "protocol/orv_im/ConfJoin.h"
#include "protocol/orv_im/ConfLeave.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

class ConferenceProtocolTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", false);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", false);
        m_c = std::make_unique<Phone>(m_loop, m_library, m_dir.file("c.db"), m_config, "0c000003", false);
        for (Phone* phone : {m_a.get(), m_b.get(), m_c.get()}) {
            for (auto const& other : std::vector<std::pair<Phone*, char const*>>{
                     {m_a.get(), "Al"}, {m_b.get(), "Bea"}, {m_c.get(), "Cid"}}) {
                if (other.first != phone) m_userIds[phone].push_back(phone->addContact(other.first->pin, other.second));
            }
        }
        m_net.phones = {m_a.get(), m_b.get(), m_c.get()};
    }
    long long userOn(Phone& phone, Phone& other) {
        return phone.number("select UserId from UserPins where Pin = '" + other.pin + "'");
    }
    // A's new private conference with B as its one active member, invited; returns its external id.
    std::string startConference(std::string const& uri) {
        data::Conversation const conference =
            data::Conversation::createConference(*m_a->database, data::Uri(data::Uri::Type::Conversation, uri));
        core::ConversationManager::Participants recipients;
        recipients.push_back(std::make_unique<data::Participant>(data::Participant::fromUserUri(
            *m_a->database, conference, data::Uri(data::Uri::Type::User, userOn(*m_a, *m_b)))));
        pav::core::ConversationManagerTestPeer(m_a->manager).sendConfInvite(conference, recipients);
        m_net.pump();
        return *conference.externalId;
    }
    // Each message of the phone's conversation with that external id: type and the sender's PIN.
    static std::vector<std::string> messages(Phone& phone, std::string const& externalId) {
        return phone.rows(
            "select T.Type, (select min(Pin) from UserPins where UserId = P.UserId) from TextMessages T "
            "join Participants P on P.ParticipantId = T.ParticipantId join Conversations C on C.ConversationId = "
            "T.ConversationId where C.ExternalId = '" +
                externalId + "' order by T.Ordinal",
            2);
    }
    static std::vector<std::string> active(Phone& phone, std::string const& externalId) {
        return phone.rows(
            "select (select min(Pin) from UserPins where UserId = P.UserId) from Participants P join Conversations C "
            "on C.ConversationId = P.ConversationId where C.ExternalId = '" +
                externalId + "' and P.IsActive = 1 and P.UserId != 0 order by 1",
            1);
    }
    static long long conference(Phone& phone, std::string const& externalId, char const* column) {
        return phone.number(std::string("select ") + column + " from Conversations where ExternalId = '" + externalId +
                            "'");
    }
    static std::size_t count(std::vector<std::string> const& texts, std::string const& start) {
        std::size_t n = 0;
        for (auto const& t : texts) n += t.find(start) == 0;
        return n;
    }
    void respond(Phone& phone, std::string const& json) {
        orv::json::parser::Value const value(json);
        phone.manager.respondToConferenceInvitation(value.asObject());
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a, m_b, m_c;
    std::map<Phone*, std::vector<long long>> m_userIds;
    PhoneNet m_net;
    zel::slog::SlogCapture m_log;
};

TEST_F(ConferenceProtocolTest, inviteAckJoinLeave) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    std::string const id = startConference("conf1");
    // B joined A's private conference.
    EXPECT_EQ((std::vector<std::string>{"5|" + a}), messages(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{a}), active(*m_b, id));
    EXPECT_EQ(1, conference(*m_b, id, "IsConference"));
    EXPECT_EQ(1, conference(*m_b, id, "IsPrivate"));

    // A invites C, listing B: C joins with both; A activates C and tells B.
    data::Conversation const onA = data::Conversation::lookupByExternalId(*m_a->database, id);
    data::User const cOnA(*m_a->database, userOn(*m_a, *m_c));
    core::ConversationManager::Participants recipients, extra;
    recipients.push_back(
        std::make_unique<data::Participant>(data::Participant::addOrUpdate(*m_a->database, onA, cOnA, false)));
    ASSERT_TRUE(data::Participant::loadAll(*m_a->database, onA.id, extra, orv::pin::Pin(c)));
    m_b->uiSent.clear();
    pav::core::ConversationManagerTestPeer(m_a->manager).sendConfInvite(onA, recipients, &extra);
    EXPECT_EQ(3, m_net.pump());  // invite, ack, join for B
    EXPECT_EQ((std::vector<std::string>{"5|" + a}), messages(*m_c, id));
    EXPECT_EQ((std::vector<std::string>{a, b}), active(*m_c, id));
    EXPECT_EQ((std::vector<std::string>{"7|" + c}), messages(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{b, c}), active(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{"5|" + a, "7|" + c}), messages(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{a, c}), active(*m_b, id));
    EXPECT_EQ(1u, count(m_b->uiSent, "{\"listAdd\":{\"type\":\"message\""));

    // A repeated invite adds nothing but is acknowledged again, and the ack repeats B's join.
    pav::core::ConversationManagerTestPeer(m_a->manager).sendConfInvite(onA, recipients, &extra);
    EXPECT_EQ(3, m_net.pump());
    EXPECT_EQ(1u, messages(*m_c, id).size());
    EXPECT_EQ(1u, messages(*m_a, id).size());
    // A ConfJoin for a member who is already active still tells of the join.
    EXPECT_EQ((std::vector<std::string>{"5|" + a, "7|" + c, "7|" + c}), messages(*m_b, id));

    // C leaves: A and B each tell of it once, a second leave changes nothing.
    std::vector<im::Address> const members{im::Address(orv::pin::Pin(a)), im::Address(orv::pin::Pin(b))};
    for (int i = 0; i < 2; ++i) {
        m_c->link.sendToContacts(im::ConfLeave(id), members, false, false, {});
        m_net.pump();
    }
    EXPECT_EQ((std::vector<std::string>{"7|" + c, "8|" + c}), messages(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{b}), active(*m_a, id));
    EXPECT_EQ("8|" + c, messages(*m_b, id).back());
    EXPECT_EQ(4u, messages(*m_b, id).size());
    EXPECT_TRUE(m_log.contains("is not an active participant of " + id));

    // The owner leaves: B's conference becomes public.
    m_a->link.sendToContacts(im::ConfLeave(id), {im::Address(orv::pin::Pin(b))}, false, false, {});
    m_net.pump();
    EXPECT_EQ("8|" + a, messages(*m_b, id).back());
    EXPECT_EQ(0, conference(*m_b, id, "IsPrivate"));
    EXPECT_TRUE(active(*m_b, id).empty());
}

TEST_F(ConferenceProtocolTest, ownerAnswersRequestsToInvite) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    std::string const id = startConference("conf2");
    // B asks A, the owner, to invite C; B records C as a pending member first.
    data::Conversation const onB = data::Conversation::lookupByExternalId(*m_b->database, id);
    data::User const cOnB(*m_b->database, userOn(*m_b, *m_c));
    data::Participant::addOrUpdate(*m_b->database, onB, cOnB, false);
    auto const ask = [&] {
        m_b->link.sendToContact(im::ConfAllowInvite(id, c, std::string("Cy:d")), im::Address(orv::pin::Pin(a)), false,
                                false, {});
        m_net.pump();
        return m_a->number("select max(ConfInviteRequestId) from ConfInviteRequests");
    };

    m_a->uiSent.clear();
    long long const denied = ask();
    EXPECT_EQ(
        0, m_a->number("select State from ConfInviteRequests where ConfInviteRequestId = " + std::to_string(denied)));
    EXPECT_EQ((std::vector<std::string>{"12|" + b}), messages(*m_a, id));
    EXPECT_EQ(1u, count(m_a->uiSent, "{\"listAdd\":{\"type\":\"conferenceInvitation\""));
    // The name sent along replaces the stored one, cleaned.
    EXPECT_EQ(1u, count(m_a->uiSent, "{\"listChange\":{\"type\":\"user\""));
    EXPECT_EQ("Cyd",
              m_a->rows("select DisplayName from Users where UserId = " + std::to_string(userOn(*m_a, *m_c)), 1).at(0));

    // "Accept" is matched exactly.
    respond(*m_a, "{\"requestId\":" + std::to_string(denied) + ",\"response\":\"accept\"}");
    EXPECT_TRUE(m_log.contains(
        "pav::core::ConversationManager: Received invalid 'response' value \"accept; expected 'Accept' or 'Deny'; "
        "ignoring conferenceInvitationResponse for id=" +
        std::to_string(denied)));
    EXPECT_EQ(0, m_a->number("select State from ConfInviteRequests"));
    EXPECT_TRUE(m_a->sends.empty());

    // Deny: B tells its user; nothing goes to C.
    respond(*m_a, "{\"requestId\":" + std::to_string(denied) + ",\"response\":\"Deny\"}");
    EXPECT_EQ(2, m_a->number("select State from ConfInviteRequests"));
    EXPECT_EQ(1, m_net.pump());
    EXPECT_EQ("10|" + c, messages(*m_b, id).back());
    EXPECT_TRUE(active(*m_c, id).empty());

    // Accept: B invites C, listing A; C's ack makes B announce C's join to A.
    long long const accepted = ask();
    respond(*m_a, "{\"requestId\":" + std::to_string(accepted) + ",\"response\":\"Accept\"}");
    EXPECT_EQ(
        1, m_a->number("select State from ConfInviteRequests where ConfInviteRequestId = " + std::to_string(accepted)));
    EXPECT_EQ(4, m_net.pump());  // response, invite, ack, join
    EXPECT_EQ("6|" + c, messages(*m_b, id).back());
    EXPECT_EQ((std::vector<std::string>{a, c}), active(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{"5|" + b}), messages(*m_c, id));
    EXPECT_EQ((std::vector<std::string>{a, b}), active(*m_c, id));
    EXPECT_EQ(1, conference(*m_c, id, "IsPrivate"));
    EXPECT_EQ("7|" + c, messages(*m_a, id).back());
    EXPECT_EQ((std::vector<std::string>{b, c}), active(*m_a, id));
}

// Only an active member changes a conference; a stranger's join never creates one.
TEST_F(ConferenceProtocolTest, nonMembersChangeNothing) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    std::string const id = startConference("conf3");
    auto const state = [&] {
        return std::make_pair(m_b->rows("select ConversationId, IsConference, IsPrivate from Conversations", 3),
                              m_b->rows("select ParticipantId, IsActive from Participants", 2));
    };
    auto const before = state();
    long long const messagesBefore = m_b->number("select count(*) from TextMessages");
    struct Case {
        char const* name;
        std::function<void()> send;
    } const cases[] = {
        {"join of C by C",
         [&] { m_c->link.sendToContact(im::ConfJoin(id, c), im::Address(orv::pin::Pin(b)), false, false, {}); }},
        {"join to an unknown conference",
         [&] { m_a->link.sendToContact(im::ConfJoin("NOSUCH", c), im::Address(orv::pin::Pin(b)), false, false, {}); }},
        {"leave by C",
         [&] { m_c->link.sendToContact(im::ConfLeave(id), im::Address(orv::pin::Pin(b)), false, false, {}); }},
        {"allow-invite by C",
         [&] { m_c->link.sendToContact(im::ConfAllowInvite(id, a), im::Address(orv::pin::Pin(b)), false, false, {}); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_b->uiSent.clear();
        c.send();
        m_net.pump();
        EXPECT_EQ(before, state());
        EXPECT_EQ(messagesBefore, m_b->number("select count(*) from TextMessages"));
        EXPECT_EQ(0, m_b->number("select count(*) from ConfInviteRequests"));
        EXPECT_TRUE(m_b->uiSent.empty());
    }
}

}  // namespace
}  // namespace pav::test
