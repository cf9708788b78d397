// Two phones, each with its own zeld, master database and core objects, and a server peer that
// forwards between their PINs: a chat message from A's UI requests to B's transport, and its
// delivery states back in A's UI.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pav::test {
namespace {

using orv::qmt::wmio::Socket;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

class ConversationTwoPhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA);
        m_b = startPhone("0b0b0c02", m_zeldB);
    }
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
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

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldB;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
};

TEST_F(ConversationTwoPhonesTest, chatMessageFromAReachesBAndItsStatesReachAsUi) {
    long long const bOnA = m_a->addContact(m_b->pin, "Bea");
    m_b->addContact(m_a->pin, "Al");
    std::string const chat = "pavpim://conversation/withbea";
    // The peer acknowledges A's chat message at once, then forwards it; B's answer gives the Delivered report.
    m_peer->setSendHook([this](Entry const& entry) {
        if (entry.pin == m_a->pin && entry.orvIm && entry.orvIm->messageType == 1)
            m_peer->report(entry, Report::Acknowledged());
        return false;
    });

    auto const hasState = [this](char const* state) {
        for (auto const& text : m_a->uiSent)
            if (text.find("{\"listChange\":{\"type\":\"message\"") == 0 && text.find(state) != std::string::npos)
                return true;
        return false;
    };
    pav::testing::Script script;
    openOnNetwork(script, "open", *m_peer, {{*m_zeldA, *m_a->socket, m_a->pin}, {*m_zeldB, *m_b->socket, m_b->pin}});
    script.step(
        "send",
        [&] {
            request("{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                        data::Uri(data::Uri::Type::User, bOnA).text() + "\"}",
                    [&](orv::json::parser::Object const& o) {
                        m_a->manager.startChat(o, data::Conversation::ChatType::Contact);
                    });
            request("{\"to\":[\"" + chat + "\"],\"text\":\"hi Bea\"}",
                    [&](orv::json::parser::Object const& o) { m_a->manager.sendTextMessage(o, false); });
        },
        [&] { return hasState("\"status\":\"Delivered\""); });
    ASSERT_EQ("", script.run(m_loop, 30000));

    // The frame on the wire, as the peer decoded it.
    auto const sends = m_peer->journal().orvIm(1);
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(std::vector<std::string>{m_b->pin}, sends[0].to());
    std::string const& body = sends[0].orvIm->body;
    char const* position = body.data();
    orv::orv_im::TextMessage const wire(position, body.data() + body.size());
    data::TextMessage const stored = data::TextMessage::lookupById(*m_a->database, 1);
    ASSERT_TRUE(stored.externalId);
    EXPECT_EQ(std::uint32_t(*stored.externalId), wire.messageId());
    EXPECT_EQ(std::uint32_t(*stored.externalId), *wire.sequence());
    EXPECT_EQ(m_b->pin + ":Bea,", *wire.participants());
    EXPECT_EQ("hi Bea", wire.message());
    // B's transport took the frame.
    bool answered = false;
    for (auto const& entry : m_peer->journal().withVerb("answer")) answered = answered || entry.pin == m_b->pin;
    EXPECT_TRUE(answered);

    // A's UI: the chat, the message, the conversation change, then its states: Sent once the
    // network acknowledged it (its second acknowledgement changes nothing and tells nothing),
    // Delivered.
    std::string const element = "\"elements\":[{\"id\":\"1\",\"conv\":\"withbea\",\"status\":\"";
    std::vector<std::string> const& ui = m_a->uiSent;
    ASSERT_EQ(5u, ui.size());
    EXPECT_EQ(0u, ui[0].find("{\"listAdd\":{\"type\":\"conversation\""));
    EXPECT_EQ(0u, ui[1].find("{\"listAdd\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Sending\""));
    EXPECT_EQ(0u, ui[2].find("{\"listChange\":{\"type\":\"conversation\""));
    EXPECT_EQ("{\"listChange\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Sent\"}]}}", ui[3]);
    EXPECT_EQ("{\"listChange\":{\"type\":\"message\",\"id\":\"" + chat + "\"," + element + "Delivered\"}]}}", ui[4]);
}

}  // namespace
}  // namespace pav::test
