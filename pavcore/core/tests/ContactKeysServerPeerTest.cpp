// Contact keys and contact removal between two phones on their own zelds, through the server
// peer: both stores end with the same 16-byte key, the exchange crosses the wire as two
// ContactKeyExchange frames, and A's removal of B reaches B as a DeleteContactBlob that B proves
// with that key before it drops A.
#include "crypto/encryptedPin.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "protocol/orv_im/Message.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using pav::testing::server::ServerPeer;

class ContactKeysServerPeerTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        PhoneOptions options;
        options.uiOverStore = true;
        m_zeldA = startZeldOf("0a000001");
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_zeldB = startZeldOf("0b000002");
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", options);
        m_a->profile->contactKey = std::string(32, 'a');
        m_b->profile->contactKey = std::string(32, 'b');
        m_bOnA = m_a->addContact(m_b->pin, "Bea");
        m_aOnB = m_b->addContact(m_a->pin, "Al");
    }
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_peer.reset();
    }
    // Both phones' sockets open, each on its own zeld, and connected to the server peer.
    void open(pav::testing::Script& script) {
        openOnNetwork(script, "open", *m_peer,
                      {{*m_zeldA, *m_a->socket, m_a->pin}, {*m_zeldB, *m_b->socket, m_b->pin}});
    }
    static std::string keyOf(Phone& phone, long long userId) {
        data::Contact const contact(*phone.database, userId);
        std::string key;
        if (!crypto::decryptPinData(phone.profile->contactKey, contact.encryptedEncryptionKey, key, false)) return "";
        return key;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA, m_zeldB;
    std::unique_ptr<Phone> m_a, m_b;
    long long m_bOnA = 0;
    long long m_aOnB = 0;
};

TEST_F(ContactKeysServerPeerTest, keysAgreeOverTheWireAndARemovalReachesB) {
    pav::testing::Script script;
    open(script);
    script.step(
        "exchange",
        [this] {
            ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
                data::Contact(*m_a->database, m_bOnA)));
        },
        [this] {
            return m_a->number("select count(*) from Contacts where KeyExchangeRequestId is not null") == 0 &&
                   keyOf(*m_a, m_bOnA).size() == 16;
        });
    script.step(
        "A removes B",
        [this] {
            EXPECT_EQ(keyOf(*m_a, m_bOnA), keyOf(*m_b, m_aOnB));
            core::UiVazozizur::Links links;
            links.sendDeleteContactBlob = [this](std::string const& address, std::string const& key) {
                m_a->link.sendDeleteContactBlob(address, key);
            };
            m_a->ui.setLinks(links);
            m_a->ui.receive(
                "ui", "{\"contactRemove\":{\"uri\":\"" + data::Uri(data::Uri::Type::User, m_bOnA).text() + "\"}}");
        },
        [this] { return m_b->number("select count(*) from Contacts") == 0; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    auto const exchanges = m_peer->journal().orvIm(95);
    ASSERT_EQ(2u, exchanges.size());
    EXPECT_EQ(std::vector<std::string>{m_b->pin}, exchanges[0].to());
    EXPECT_EQ(std::vector<std::string>{m_a->pin}, exchanges[1].to());
    EXPECT_EQ(0, m_a->number("select count(*) from Contacts"));
    EXPECT_TRUE(m_b->uiSaw("{\"listRemove\":{\"type\":\"contact\""));
}

TEST_F(ContactKeysServerPeerTest, requestsThatCrossEndWithOneKey) {
    auto const settled = [](Phone& phone, long long userId) {
        return phone.number("select count(*) from Contacts where KeyExchangeRequestId is not null") == 0 &&
               keyOf(phone, userId).size() == 16;
    };
    pav::testing::Script script;
    open(script);
    script.step(
        "both ask",
        [this] {
            ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
                data::Contact(*m_a->database, m_bOnA)));
            ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_b->link).sendContactKeyExchangeRequest(
                data::Contact(*m_b->database, m_aOnB)));
        },
        [&] { return settled(*m_a, m_bOnA) && settled(*m_b, m_aOnB); });
    ASSERT_EQ("", script.run(m_loop, 30000));
    EXPECT_EQ(keyOf(*m_a, m_bOnA), keyOf(*m_b, m_aOnB));
    EXPECT_EQ(4u, m_peer->journal().orvIm(95).size());
}

}  // namespace
}  // namespace pav::test
