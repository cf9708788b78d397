// Three phones, each with its own zeld, master database and core objects, and a server peer that
// forwards between their PINs: A's chat with B reaches B's UI and goes Delivered on A; A's list
// naming C makes the chat a conference on B, whose members follow A's lists; a frame delivered
// twice is stored once.
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pav::test {
namespace {

using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

class ConversationThreePhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA);
        m_b = startPhone("0b0b0c02", m_zeldB);
        m_c = startPhone("0c0b0c03", m_zeldC);
    }
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_c.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_zeldC.reset();
        m_peer.reset();
    }
    std::unique_ptr<Phone> startPhone(std::string const& pin, std::unique_ptr<pav::testing::ZeldProcess>& zeld) {
        zeld = startZeldOf(pin);
        return std::make_unique<Phone>(m_loop, m_library, m_dir.file(pin + ".db"), m_config, pin);
    }
    template <typename Handler>
    static void request(std::string const& json, Handler handler) {
        orv::json::parser::Value const value(json);
        handler(value.asObject());
    }
    void send(std::string const& chat, std::string const& words) {
        request("{\"to\":[\"" + chat + "\"],\"text\":\"" + words + "\"}",
                [&](orv::json::parser::Object const& o) { m_a->manager.sendTextMessage(o, false); });
    }
    // Type and sender PIN of every message the phone holds, in order.
    static std::vector<std::string> messages(Phone& phone) {
        return phone.rows(
            "select T.Type, (select min(Pin) from UserPins where UserId = P.UserId) from TextMessages T "
            "join Participants P on P.ParticipantId = T.ParticipantId order by T.ConversationId, T.Ordinal",
            2);
    }
    static bool starts(std::vector<std::string> const& texts, std::string const& start) {
        for (auto const& t : texts)
            if (t.find(start) == 0) return true;
        return false;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA, m_zeldB, m_zeldC;
    std::unique_ptr<Phone> m_a, m_b, m_c;
};

TEST_F(ConversationThreePhonesTest, chatBecomesConferenceAndDuplicatesAreStoredOnce) {
    std::string const a = m_a->pin, b = m_b->pin, c = m_c->pin;
    long long const bOnA = m_a->addContact(b, "Bea");
    long long const cOnA = m_a->addContact(c, "Cid");
    m_b->addContact(a, "Al");
    m_c->addContact(a, "Al");
    std::string const chat = "pavpim://conversation/withbea";
    // The peer acknowledges A's chat messages at once, then forwards them; the answers give Delivered.
    m_peer->setSendHook([this](Entry const& entry) {
        if (entry.pin == m_a->pin && entry.orvIm && entry.orvIm->messageType == 1)
            m_peer->report(entry, Report::Acknowledged());
        return false;
    });
    auto const deliveredOnA = [this](std::size_t n) {
        std::size_t count = 0;
        for (auto const& text : m_a->uiSent)
            count += text.find("{\"listChange\":{\"type\":\"message\"") == 0 &&
                     text.find("\"status\":\"Delivered\"") != std::string::npos;
        return count >= n;
    };
    pav::testing::Script script;
    openOnNetwork(script, "open", *m_peer,
                  {{*m_zeldA, *m_a->socket, a}, {*m_zeldB, *m_b->socket, b}, {*m_zeldC, *m_c->socket, c}});
    script.step(
        "A writes to B",
        [&] {
            request("{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                        data::Uri(data::Uri::Type::User, bOnA).text() + "\"}",
                    [&](orv::json::parser::Object const& o) {
                        m_a->manager.startChat(o, data::Conversation::ChatType::Contact);
                    });
            send(chat, "hi Bea");
        },
        [&] { return deliveredOnA(1); });
    // The loop forgets its watches when it stops: every step runs in one script.
    script.step("B holds it", [&] {
        EXPECT_TRUE(starts(m_b->uiSent, "{\"listAdd\":{\"type\":\"conversation\""));
        EXPECT_TRUE(starts(m_b->uiSent, "{\"listAdd\":{\"type\":\"message\""));
        EXPECT_EQ((std::vector<std::string>{"0|" + a}), messages(*m_b));
        EXPECT_EQ((std::vector<std::string>{"1|4|hi Bea"}),
                  m_b->rows("select IsInbound, State, Content from TextMessages", 3));
    });
    // A adds C to the chat; its next message lists both: B's chat becomes a conference with C's join.
    script.step(
        "A writes to B and C",
        [&] {
            data::Conversation const onA = data::Conversation::lookupByUri(*m_a->database, data::Uri::parse(chat));
            data::Participant::fromUserUri(*m_a->database, onA, data::Uri(data::Uri::Type::User, cOnA));
            send(chat, "hi both");
        },
        [&] { return deliveredOnA(2) && m_c->number("select count(*) from TextMessages") == 3; });
    script.step("B and C hold a conference", [&] {
        EXPECT_EQ((std::vector<std::string>{"0|" + a, "7|" + c, "0|" + a}), messages(*m_b));
        EXPECT_EQ(1, m_b->number("select IsConference from Conversations"));
        EXPECT_EQ((std::vector<std::string>{"5|" + a, "7|" + b, "0|" + a}), messages(*m_c));
        EXPECT_EQ(1, m_c->number("select IsConference from Conversations"));
    });
    // C is no longer in A's list: B lets C leave before the text.
    script.step(
        "A writes to B only",
        [&] {
            m_a->exec("update Participants set IsActive = 0 where UserId = " + std::to_string(cOnA));
            send(chat, "just us");
        },
        [&] { return deliveredOnA(3); });
    // The server delivers A's last frame to B again: answered Delivered, stored once, nothing told.
    std::string ref;
    script.step(
        "redeliver",
        [&] {
            EXPECT_EQ((std::vector<std::string>{"0|" + a, "7|" + c, "0|" + a, "8|" + c, "0|" + a}), messages(*m_b));
            EXPECT_EQ(0, m_b->number("select IsActive from Participants P join UserPins UP on UP.UserId = "
                                     "P.UserId where UP.Pin = '" +
                                     c + "'"));
            std::vector<Entry> const sends = m_peer->journal().orvIm(1);
            ASSERT_EQ(3u, sends.size());
            Entry const& last = sends.back();
            m_b->uiSent.clear();
            ref = m_peer->deliver(b, last.cid(), last.payload(), last.field("addr"), last.pin);
        },
        [&] { return !ref.empty() && !m_peer->answerTo(ref).empty(); });
    ASSERT_EQ("", script.run(m_loop, 60000));
    EXPECT_EQ("delivered", m_peer->answerTo(ref));
    EXPECT_EQ(5u, messages(*m_b).size());
    EXPECT_TRUE(m_b->uiSent.empty());
}

}  // namespace
}  // namespace pav::test
