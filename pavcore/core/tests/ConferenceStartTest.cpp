// Conferences started and extended through the UI requests on three phones (A, B, C) whose
// datagrams are handed on by PIN as the server forwards them.
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "protocol/orv_im/ConfInvite.h"
#include "protocol/orv_im/Deserializer.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

class ConferenceStartTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        options.uiOverStore = true;
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", options);
        m_c = std::make_unique<Phone>(m_loop, m_library, m_dir.file("c.db"), m_config, "0c000003", options);
        for (Phone* phone : {m_a.get(), m_b.get(), m_c.get()}) {
            for (auto const& other : std::vector<std::pair<Phone*, char const*>>{
                     {m_a.get(), "Al"}, {m_b.get(), "Bea"}, {m_c.get(), "Cid"}}) {
                if (other.first != phone) phone->addContact(other.first->pin, other.second);
            }
        }
        m_net.phones = {m_a.get(), m_b.get(), m_c.get()};
    }
    static std::string userUri(Phone& phone, Phone& other) {
        return data::Uri(data::Uri::Type::User,
                         phone.number("select UserId from UserPins where Pin = '" + other.pin + "'"))
            .text();
    }
    static std::string conversationUri(char const* value) {
        return data::Uri(data::Uri::Type::Conversation, value).text();
    }
    static void request(Phone& phone, char const* name, std::string const& uri,
                        std::vector<std::string> const& invitees) {
        std::string list;
        for (auto const& invitee : invitees) list += (list.empty() ? "\"" : ",\"") + invitee + "\"";
        phone.ui.receive(
            "ui", std::string("{\"") + name + "\":{\"conversationUri\":\"" + uri + "\",\"invitees\":[" + list + "]}}");
    }
    // Each message of the phone's conversation with that external id: type and the PIN of its participant.
    static std::vector<std::string> messages(Phone& phone, std::string const& externalId) {
        return phone.rows(
            "select T.Type, (select min(Pin) from UserPins where UserId = P.UserId) from TextMessages T "
            "join Participants P on P.ParticipantId = T.ParticipantId join Conversations C on C.ConversationId = "
            "T.ConversationId where C.ExternalId = '" +
                externalId + "' order by T.Ordinal",
            2);
    }
    static std::vector<std::string> members(Phone& phone, std::string const& externalId) {
        return phone.rows(
            "select (select min(Pin) from UserPins where UserId = P.UserId) || '|' || P.IsActive from Participants P "
            "join Conversations C on C.ConversationId = P.ConversationId where C.ExternalId = '" +
                externalId + "' and P.UserId != 0 order by 1",
            1);
    }
    // The list messages the UI saw: "listAdd message", "listChange conversation", ...
    static std::vector<std::string> lists(Phone const& phone) {
        std::vector<std::string> out;
        for (auto const& text : phone.uiSent) {
            auto const kind = text.find("{\"list");
            auto const type = text.find("\"type\":\"");
            if (kind != 0 || type == std::string::npos) continue;
            out.push_back(text.substr(2, text.find('"', 2) - 2) + " " +
                          text.substr(type + 8, text.find('"', type + 8) - type - 8));
        }
        return out;
    }
    // The message types of the phone's recorded sends.
    static std::vector<int> sent(Phone const& phone) {
        std::vector<int> types;
        for (auto const& send : phone.sends) {
            im::Deserializer const frame(send.frame.data(), send.frame.data() + send.frame.size());
            char const* position = frame.payloadBegin();
            types.push_back(static_cast<int>(orv::bits::TleReader(position, frame.payloadEnd()).type));
        }
        return types;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a, m_b, m_c;
    PhoneNet m_net;
    zel::slog::SlogCapture m_log;
};

TEST_F(ConferenceStartTest, aStartsWithBAndAddsC) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    std::string const uri = conversationUri("team");
    request(*m_a, "startConference", uri, {userUri(*m_a, *m_b)});
    std::string const id = m_a->text(
        "select ExternalId from Conversations where ConversationId = "
        "(select max(ConversationId) from Conversations)");
    EXPECT_EQ(8u, id.size());
    EXPECT_EQ("1|1",
              m_a->text("select IsConference || '|' || IsPrivate from Conversations where ExternalId = '" + id + "'"));
    EXPECT_EQ((std::vector<std::string>{"6|" + b}), messages(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{"listAdd message", "listAdd conversation"}), lists(*m_a));
    EXPECT_EQ(std::vector<int>{im::ConfInvite::st_typeCode}, sent(*m_a));
    // B joins A's conference and acknowledges.
    EXPECT_EQ(2, m_net.pump());
    EXPECT_EQ((std::vector<std::string>{"5|" + a}), messages(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{a + "|1"}), members(*m_b, id));

    // A adds C: C joins listing A and B, B learns of C's join.
    m_a->uiSent.clear();
    request(*m_a, "inviteToConference", uri, {userUri(*m_a, *m_c), userUri(*m_a, *m_b)});
    EXPECT_EQ((std::vector<std::string>{"6|" + b, "6|" + c}), messages(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{"listAdd message", "listChange conversation"}), lists(*m_a));
    EXPECT_EQ(std::vector<int>{im::ConfInvite::st_typeCode}, sent(*m_a));
    m_net.pump();
    EXPECT_EQ((std::vector<std::string>{"5|" + a}), messages(*m_c, id));
    EXPECT_EQ((std::vector<std::string>{a + "|1", b + "|1"}), members(*m_c, id));
    EXPECT_EQ((std::vector<std::string>{"5|" + a, "7|" + c}), messages(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{a + "|1", c + "|1"}), members(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{b + "|1", c + "|1"}), members(*m_a, id));

    // Nobody new: nothing stored, sent or announced.
    m_a->uiSent.clear();
    request(*m_a, "inviteToConference", uri, {userUri(*m_a, *m_c)});
    EXPECT_TRUE(m_a->uiSent.empty());
    EXPECT_TRUE(m_a->sends.empty());
    EXPECT_EQ(2u, messages(*m_a, id).size());
}

TEST_F(ConferenceStartTest, aRefusedStartStoresAndSendsNothing) {
    request(*m_a, "startConference", conversationUri("one"), {});
    EXPECT_EQ((std::vector<std::string>{"listAdd conversation"}), lists(*m_a));
    EXPECT_TRUE(m_a->sends.empty());
    long long const conversations = m_a->number("select count(*) from Conversations");
    std::string const stranger = data::Uri(data::Uri::Type::User, 9999).text();
    struct Case {
        std::string uri;
        std::vector<std::string> invitees;
        char const* log;
    } const cases[] = {
        {conversationUri("one"), {userUri(*m_a, *m_b)}, "; URI already exists"},
        {conversationUri("two"), {userUri(*m_a, *m_b), stranger}, "Error handling JSON startConference object"},
        {userUri(*m_a, *m_b), {}, "Invalid conversation URI="},
    };
    for (Case const& one : cases) {
        m_a->uiSent.clear();
        request(*m_a, "startConference", one.uri, one.invitees);
        EXPECT_TRUE(m_log.contains(one.log)) << one.log;
        EXPECT_TRUE(m_a->uiSent.empty()) << one.log;
        EXPECT_TRUE(m_a->sends.empty()) << one.log;
        EXPECT_EQ(conversations, m_a->number("select count(*) from Conversations")) << one.log;
        EXPECT_EQ(0, m_a->number("select count(*) from TextMessages")) << one.log;
    }
    // An invitee URI of another type is only skipped.
    request(*m_a, "startConference", conversationUri("three"), {conversationUri("one"), userUri(*m_a, *m_b)});
    EXPECT_TRUE(m_log.contains("Ignoring invitee URI=" + conversationUri("one") + " while creating new "));
    EXPECT_EQ(1, m_a->number("select count(*) from TextMessages"));
}

TEST_F(ConferenceStartTest, aOneToOneChatBecomesAConference) {
    std::string const b = m_b->pin, c = m_c->pin;
    std::string const chat = conversationUri("withbea");
    m_a->ui.receive(
        "ui", "{\"startChat\":{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" + userUri(*m_a, *m_b) + "\"}}");
    std::string const id = m_a->text("select ExternalId from Conversations where IsConference = 0");
    m_a->uiSent.clear();
    request(*m_a, "inviteToConference", chat, {userUri(*m_a, *m_c)});
    EXPECT_EQ("1", m_a->text("select IsConference from Conversations where ExternalId = '" + id + "'"));
    EXPECT_EQ((std::vector<std::string>{"6|" + c}), messages(*m_a, id));
    EXPECT_EQ((std::vector<std::string>{"listAdd message", "listChange conversation"}), lists(*m_a));
    // One invitation to C listing C and the former peer.
    ASSERT_EQ(1u, m_a->sends.size());
    EXPECT_EQ(std::vector<std::string>{c}, m_a->sends[0].out.pins);
    std::string const& frame = m_a->sends[0].frame;
    im::Deserializer const decoded(frame.data(), frame.data() + frame.size());
    char const* position = decoded.payloadBegin();
    im::ConfInvite const invite(position, decoded.payloadEnd());
    EXPECT_EQ(c + ":Cid," + b + ":Bea,", invite.participants());
}

TEST_F(ConferenceStartTest, aMemberOfAnothersPrivateConferenceAsksTheOwner) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    request(*m_a, "startConference", conversationUri("team"), {userUri(*m_a, *m_b)});
    m_net.pump();
    std::string const id = m_b->text("select ExternalId from Conversations where IsConference = 1");
    std::string const onB =
        m_b->text("select 'pavpim://conversation/' || UriId from Conversations where IsConference = 1");
    m_b->uiSent.clear();
    request(*m_b, "inviteToConference", onB, {userUri(*m_b, *m_c)});
    EXPECT_EQ((std::vector<std::string>{a + "|1", c + "|0"}), members(*m_b, id));
    EXPECT_EQ((std::vector<std::string>{"5|" + a, "9|" + c}), messages(*m_b, id));
    EXPECT_EQ(std::vector<int>{im::ConfAllowInvite::st_typeCode}, sent(*m_b));
    EXPECT_EQ(std::vector<std::string>{a}, m_b->sends[0].out.pins);
    EXPECT_EQ((std::vector<std::string>{"listAdd message", "listChange conversation"}), lists(*m_b));
}

}  // namespace
}  // namespace pav::test
