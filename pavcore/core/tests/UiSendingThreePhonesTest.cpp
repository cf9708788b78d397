// "fileTransferSend" and "locationSend" from A's UI to two conversations, each with one of two other
// phones, over their own zelds and a server peer: the offers reach B and C, and A stores and
// announces one location message per conversation.
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

class UiSendingThreePhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA);
        m_b = startPhone("0b0b0c02", m_zeldB);
        m_c = startPhone("0c0b0c03", m_zeldC);
        bOnA = m_a->addContact(m_b->pin, "Bea", 77);
        cOnA = m_a->addContact(m_c->pin, "Cid", 78);
        m_b->addContact(m_a->pin, "Al", 76);
        m_c->addContact(m_a->pin, "Al", 76);
        // The server acknowledges every datagram at once, as the rate limiters expect.
        m_peer->setSendHook([this](Entry const& entry) {
            if (entry.field("report") == "1") m_peer->report(entry, Report::Acknowledged());
            return false;
        });
        for (auto const& [chat, user] : {std::make_pair(withB, bOnA), std::make_pair(withC, cOnA)}) {
            orv::json::parser::Value const value("{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                                                 data::Uri(data::Uri::Type::User, user).text() + "\"}");
            m_a->manager.startChat(value.asObject(), data::Conversation::ChatType::Contact);
        }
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
        PhoneOptions options;
        options.uiOverStore = true;
        return std::make_unique<Phone>(m_loop, m_library, m_dir.file(pin + ".db"), m_config, pin, options);
    }
    void open(pav::testing::Script& script) {
        openOnNetwork(script, "open", *m_peer,
                      {{*m_zeldA, *m_a->socket, m_a->pin},
                       {*m_zeldB, *m_b->socket, m_b->pin},
                       {*m_zeldC, *m_c->socket, m_c->pin}});
    }
    static std::size_t starting(std::vector<std::string> const& texts, std::string const& start) {
        std::size_t n = 0;
        for (auto const& text : texts) n += text.rfind(start, 0) == 0;
        return n;
    }

    std::string const withB = "pavpim://conversation/withbea";
    std::string const withC = "pavpim://conversation/withcid";
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA, m_zeldB, m_zeldC;
    std::unique_ptr<Phone> m_a, m_b, m_c;
    long long bOnA = 0, cOnA = 0;
};

TEST_F(UiSendingThreePhonesTest, aFileOfferedInTwoConversations) {
    pav::testing::writeBytes(m_a->transferSetup.sendPath("notes.txt"), std::string(2000, 'n'));
    std::size_t const offers = starting(m_b->uiSent, "{\"listAdd\":{\"type\":\"fileTransfer\"");
    pav::testing::Script script;
    open(script);
    script.step(
        "send",
        [&] {
            m_a->ui.receive("c1", "{\"fileTransferSend\":{\"path\":\"" + m_a->transferSetup.sendPath("notes.txt") +
                                      "\",\"description\":\"for you\",\"to\":[\"" + withB + "\",\"not a uri\",\"" +
                                      data::Uri(data::Uri::Type::User, cOnA).text() + "\"]}}");
        },
        [&] {
            return starting(m_b->uiSent, "{\"listAdd\":{\"type\":\"fileTransfer\"") > offers &&
                   starting(m_c->uiSent, "{\"listAdd\":{\"type\":\"fileTransfer\"") > 0;
        });
    ASSERT_EQ("", script.run(m_loop, 30000));
    EXPECT_EQ(2, m_a->number("select count(*) from FileTransfers"));
    EXPECT_EQ(1, m_b->number("select count(*) from FileTransfers where Description = 'for you'"));
    EXPECT_EQ(1, m_c->number("select count(*) from FileTransfers where Description = 'for you'"));
}

TEST_F(UiSendingThreePhonesTest, aLocationSharedInTwoConversations) {
    m_a->exec("insert into Locations (UiId, Latitude, Longitude) values ('here', '48.1', '11.5')");
    std::vector<std::string> shared;
    core::UiVazozizur::Links links;
    links.sendLocation = [&](data::User const& to, data::Location const& location,
                             boost::optional<std::string> const& conversation, data::TextMessage& message) {
        shared.push_back(to.pins().begin()->text() + " " + *location.uiId + " " + conversation.value_or("-") + " " +
                         std::to_string(message.type));
    };
    m_a->ui.setLinks(links);
    std::size_t const before = starting(m_a->uiSent, "{\"listAdd\":{\"type\":\"message\"");
    m_a->ui.receive("c1", "{\"locationSend\":{\"uiId\":\"here\",\"to\":[\"" + withB + "\",\"" + withC + "\"]}}");
    EXPECT_EQ(before + 2, starting(m_a->uiSent, "{\"listAdd\":{\"type\":\"message\""));
    EXPECT_EQ(
        (std::vector<std::string>{"13|1", "13|1"}),
        m_a->rows("select Type, count(*) from TextMessages where LocationId is not null group by ConversationId", 2));
    ASSERT_EQ(2u, shared.size());
    EXPECT_EQ(0u, shared[0].find(m_b->pin + " here "));
    EXPECT_EQ(0u, shared[1].find(m_c->pin + " here "));
    EXPECT_NE(std::string::npos, shared[0].find(" 13"));

    // A location the UI never stored: nothing is stored or sent.
    m_a->ui.receive("c1", "{\"locationSend\":{\"uiId\":\"elsewhere\",\"to\":[\"" + withB + "\"]}}");
    EXPECT_EQ(2u, shared.size());
    EXPECT_EQ(2, m_a->number("select count(*) from TextMessages where LocationId is not null"));
}

}  // namespace
}  // namespace pav::test
