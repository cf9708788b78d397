// Contact keys agreed between two phones whose datagrams are handed on by PIN as the server
// forwards them, and a contact's removal told to the other phone with the PIN under that key.
#include "crypto/encryptedPin.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/DeleteContactBlob.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

class ContactKeyExchangeTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        options.uiOverStore = true;
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", options);
        // Each profile wraps its contacts' keys under its own key.
        m_a->profile->contactKey = std::string(32, 'a');
        m_b->profile->contactKey = std::string(32, 'b');
        m_bOnA = m_a->addContact(m_b->pin, "Bea");
        m_aOnB = m_b->addContact(m_a->pin, "Al");
        m_net.phones = {m_a.get(), m_b.get()};
    }
    // The contact key as the phone holds it, unwrapped; empty when it does not unwrap.
    static std::string keyOf(Phone& phone, long long userId) {
        data::Contact const contact(*phone.database, userId);
        std::string key;
        if (!crypto::decryptPinData(phone.profile->contactKey, contact.encryptedEncryptionKey, key, false)) return "";
        return key;
    }
    void agree() {
        ASSERT_TRUE(m_a->link.prv_sendContactKeyExchangeRequest(data::Contact(*m_a->database, m_bOnA)));
        EXPECT_EQ(2, m_net.pump());
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a, m_b;
    long long m_bOnA = 0;
    long long m_aOnB = 0;
    PhoneNet m_net;
    zel::slog::SlogCapture m_log;
};

TEST_F(ContactKeyExchangeTest, bothPhonesHoldTheSameKey) {
    agree();
    std::string const onA = keyOf(*m_a, m_bOnA);
    EXPECT_EQ(16u, onA.size());
    EXPECT_EQ(onA, keyOf(*m_b, m_aOnB));
    EXPECT_EQ(0, m_a->number("select count(*) from Contacts where KeyExchangeRequestId is not null"));
    // A second exchange makes a new key.
    agree();
    EXPECT_NE(onA, keyOf(*m_a, m_bOnA));
    EXPECT_EQ(keyOf(*m_a, m_bOnA), keyOf(*m_b, m_aOnB));
    // An answer nobody asked for changes nothing.
    std::string const before = keyOf(*m_a, m_bOnA);
    m_a->deliver(m_b->pin, im::ContactKeyExchange(0, "AAAA", 12345));
    EXPECT_TRUE(m_log.contains("for requestId=12345; no outstanding request recorded"));
    EXPECT_EQ(before, keyOf(*m_a, m_bOnA));
}

TEST_F(ContactKeyExchangeTest, aKeyThatCannotBeWrappedKeepsThePreviousOne) {
    agree();
    std::string const stored = m_b->text("select EncryptedEncryptionKey from Contacts");
    m_b->profile->contactKey.clear();
    ASSERT_TRUE(m_a->link.prv_sendContactKeyExchangeRequest(data::Contact(*m_a->database, m_bOnA)));
    m_net.pump();
    EXPECT_EQ(stored, m_b->text("select EncryptedEncryptionKey from Contacts"));
    EXPECT_TRUE(m_log.contains("failed to update encryption key"));
}

TEST_F(ContactKeyExchangeTest, aRemovesBAndBDropsA) {
    agree();
    core::UiVazozizur::Links links;
    links.sendDeleteContactBlob = [this](std::string const& address, std::string const& key) {
        m_a->link.sendDeleteContactBlob(address, key);
    };
    m_a->ui.setLinks(links);
    m_b->uiSent.clear();
    m_a->ui.receive("ui", "{\"contactRemove\":{\"uri\":\"" + data::Uri(data::Uri::Type::User, m_bOnA).text() + "\"}}");
    EXPECT_EQ(1, m_net.pump());
    EXPECT_EQ(0, m_b->number("select count(*) from Contacts"));
    EXPECT_TRUE(m_b->uiSaw("{\"listRemove\":{\"type\":\"contact\""));
}

TEST_F(ContactKeyExchangeTest, deleteBlobsThatDoNotProveTheSenderChangeNothing) {
    agree();
    std::string const key = keyOf(*m_b, m_aOnB);
    auto const pinUnder = [](std::string const& key, std::string const& pin) {
        std::string text;
        EXPECT_TRUE(crypto::encryptPin(key, pin, text, true));
        return text;
    };
    struct Case {
        char const* what;
        boost::optional<std::string> encryptedPin;
        char const* log;
    } const cases[] = {
        {"no PIN", boost::none, "encryptedDevicePin is missing"},
        {"another key", pinUnder(std::string(16, 'x'), m_a->pin), "verification of encrypted device pin failed"},
        {"another PIN", pinUnder(key, "0c000003"), "does not match any of the contact's pins"},
    };
    for (Case const& one : cases) {
        m_b->deliver(m_a->pin, im::DeleteContactBlob(one.encryptedPin));
        EXPECT_TRUE(m_log.contains(one.log)) << one.what;
        EXPECT_EQ(1, m_b->number("select count(*) from Contacts")) << one.what;
    }
    // A client before the encrypted PIN is removed without one.
    m_b->exec("update Users set ClientVersion = 514 where UserId = " + std::to_string(m_aOnB));
    m_b->deliver(m_a->pin, im::DeleteContactBlob(boost::none));
    EXPECT_EQ(0, m_b->number("select count(*) from Contacts"));
}

}  // namespace
}  // namespace pav::test
