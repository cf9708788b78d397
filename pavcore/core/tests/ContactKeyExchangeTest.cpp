// Contact keys agreed between two phones whose datagrams are handed on by PIN as the server
// forwards them, and a contact's removal told to the other phone with the PIN under that key.
#include "crypto/encryptedPin.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/RateLimiter.h"
#include "runtime/string/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

// The x-coordinate of private times public on secp160r1, by OpenSSL: the shared secret.
std::string opensslSharedSecret(std::string const& privateKey, std::string const& publicKey) {
    EC_GROUP* group = EC_GROUP_new_by_curve_name(NID_secp160r1);
    EC_POINT* peer = EC_POINT_new(group);
    EC_POINT* product = EC_POINT_new(group);
    BIGNUM* scalar = BN_bin2bn(reinterpret_cast<unsigned char const*>(privateKey.data()),
                               static_cast<int>(privateKey.size()), nullptr);
    BIGNUM* x = BN_new();
    std::string secret(20, '\0');
    bool const ok = EC_POINT_oct2point(group, peer, reinterpret_cast<unsigned char const*>(publicKey.data()),
                                       publicKey.size(), nullptr) == 1 &&
                    EC_POINT_mul(group, product, nullptr, peer, scalar, nullptr) == 1 &&
                    EC_POINT_get_affine_coordinates(group, product, x, nullptr, nullptr) == 1 &&
                    BN_bn2binpad(x, reinterpret_cast<unsigned char*>(&secret[0]), 20) == 20;
    BN_free(x);
    BN_free(scalar);
    EC_POINT_free(product);
    EC_POINT_free(peer);
    EC_GROUP_free(group);
    return ok ? secret : std::string();
}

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
    // What the phone sent to the other phone, and to the server, apart.
    static std::vector<SentDatagram> toPhone(Phone& from, Phone const& to, bool phone = true) {
        std::vector<SentDatagram> out;
        for (SentDatagram const& sent : from.sends)
            if ((std::find(sent.out.pins.begin(), sent.out.pins.end(), to.pin) != sent.out.pins.end()) == phone)
                out.push_back(sent);
        return out;
    }
    void agree() {
        ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
            data::Contact(*m_a->database, m_bOnA)));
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
    // The new key went to the server with the contact's Update on both phones: none waits unsent,
    // holding back the contact's other requests (its picture's).
    for (Phone* phone : {m_a.get(), m_b.get()})
        EXPECT_EQ(0, phone->number("select count(*) from ContactListRequests where RequestId is null")) << phone->pin;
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

TEST_F(ContactKeyExchangeTest, crossingRequestsEndWithOneKeyOnBothPhones) {
    // Both phones ask at once. Each letter hands one datagram of that phone to the other: upper case
    // its oldest, lower case its newest (an answer overtaking the request sent before it); the rest
    // follows in turn.
    for (char const* order : {"AB", "BA", "Ab", "Ba"}) {
        ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
            data::Contact(*m_a->database, m_bOnA)));
        ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_b->link).sendContactKeyExchangeRequest(
            data::Contact(*m_b->database, m_aOnB)));
        for (char const* step = order; *step; ++step) {
            bool const fromA = std::tolower(*step) == 'a';
            Phone& from = fromA ? *m_a : *m_b;
            ASSERT_FALSE(from.sends.empty()) << order;
            auto const at = std::isupper(*step) ? from.sends.begin() : from.sends.end() - 1;
            std::string const frame = at->frame;
            from.sends.erase(at);
            (fromA ? *m_b : *m_a).deliverFrame(from.pin, frame);
        }
        m_net.pump();
        std::string const onA = keyOf(*m_a, m_bOnA);
        EXPECT_EQ(16u, onA.size()) << order;
        EXPECT_EQ(onA, keyOf(*m_b, m_aOnB)) << order;
        for (Phone* phone : m_net.phones)
            EXPECT_EQ(0, phone->number("select count(*) from Contacts where KeyExchangeRequestId is not null"))
                << order;
    }
    EXPECT_FALSE(m_log.contains("no outstanding request recorded"));
}

TEST_F(ContactKeyExchangeTest, anExchangeWaitsBehindAFullWindow) {
    // A's datagrams pass a rate limiter whose window other traffic has filled.
    m_a->limiter = std::make_unique<orv::qmt::RateLimiter>(
        m_loop,
        [this](orv::qmt::MessageOut const& out) {
            SentDatagram sent{out, std::string(out.data, out.size), false, {}};
            sent.out.data = nullptr;
            m_a->sends.push_back(sent);
            return orv::qmt::SendResult::Ok;
        },
        orv::qmt::RateLimiter::Config());
    while (m_a->limiter->outstanding() < m_a->limiter->windowSize())
        m_a->link.sendToContacts(im::DeleteContactBlob(boost::none), {im::Address("0c000003")}, false, true,
                                 core::QmtVazozizur::Dequeue());
    std::vector<std::uint32_t> filling;
    for (SentDatagram const& sent : m_a->sends) filling.push_back(sent.out.id);
    m_a->sends.clear();

    ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
        data::Contact(*m_a->database, m_bOnA)));
    EXPECT_TRUE(m_a->sends.empty());
    EXPECT_EQ(1u, m_a->limiter->queueLength());
    for (std::uint32_t id : filling) {
        orv::qmt::DeliveryInfo report;
        report.messageId = id;
        report.type = orv::qmt::DeliveryInfo::Delivered;
        m_a->limiter->deliveryInfo(report);
    }
    // Out once the window opens, still without asking for a delivery report; so is B's answer.
    ASSERT_EQ(1u, m_a->sends.size());
    EXPECT_EQ(0u, m_a->sends[0].out.flags & orv::qmt::Flags::DeliveryInfo);
    m_b->deliverFrame(m_a->pin, m_a->sends[0].frame);
    m_a->sends.clear();
    std::vector<SentDatagram> const answers = toPhone(*m_b, *m_a);
    ASSERT_EQ(1u, answers.size());
    EXPECT_TRUE(answers[0].allowQueue);
    EXPECT_EQ(0u, answers[0].out.flags & orv::qmt::Flags::DeliveryInfo);
    m_net.pump();
    EXPECT_EQ(16u, keyOf(*m_a, m_bOnA).size());
    EXPECT_EQ(keyOf(*m_a, m_bOnA), keyOf(*m_b, m_aOnB));
}

TEST_F(ContactKeyExchangeTest, aKeyThatCannotBeWrappedKeepsThePreviousOne) {
    agree();
    std::string const stored = m_b->text("select EncryptedEncryptionKey from Contacts");
    m_b->profile->contactKey.clear();
    ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
        data::Contact(*m_a->database, m_bOnA)));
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

TEST_F(ContactKeyExchangeTest, storedKeysAreTheEcdhSecretByOpenSsl) {
    ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
        data::Contact(*m_a->database, m_bOnA)));
    std::string const aPrivate = m_a->text("select KeyExchangeRequestPrivateKey from Contacts");
    EXPECT_EQ(21u, aPrivate.size());
    // A's request to B by hand, so that B's answer can be read.
    ASSERT_EQ(1u, m_a->sends.size());
    m_b->deliverFrame(m_a->pin, m_a->sends[0].frame);
    m_a->sends.clear();
    std::vector<SentDatagram> const answers = toPhone(*m_b, *m_a);
    ASSERT_EQ(1u, answers.size());
    // Beside it, B's contact-list Update that takes the new key to the server.
    ASSERT_EQ(1u, toPhone(*m_b, *m_a, false).size());
    std::string const frame = answers[0].frame;
    im::Deserializer const answer(frame.data(), frame.data() + frame.size());
    char const* position = answer.payloadBegin();
    im::ContactKeyExchange const response(position, answer.payloadEnd());
    EXPECT_FALSE(response.isRequest());
    std::string bPublic;
    ASSERT_TRUE(orv::string::base64::decode(bPublic, response.publicKey()));
    m_net.pump();

    std::string const secret = opensslSharedSecret(aPrivate, bPublic);
    ASSERT_EQ(20u, secret.size());
    EXPECT_EQ(secret.substr(4), keyOf(*m_a, m_bOnA));
    EXPECT_EQ(secret.substr(4), keyOf(*m_b, m_aOnB));
}

TEST_F(ContactKeyExchangeTest, legacyDeleteContactBlobRemovesOnlyOldClients) {
    auto const legacyFrame = [](std::string const& body) {
        std::string frame;
        im::Serializer(0, boost::none).serialize(body.data(), body.size(), frame, false);
        return frame;
    };
    // A current client must prove itself; the two bytes carry no proof.
    m_b->deliverFrame(m_a->pin, legacyFrame(std::string("\x14\x00", 2)));
    EXPECT_EQ(1, m_b->number("select count(*) from Contacts"));
    EXPECT_TRUE(m_log.contains("encryptedDevicePin is missing"));
    m_b->exec("update Users set ClientVersion = 514 where UserId = " + std::to_string(m_aOnB));
    m_b->deliverFrame(m_a->pin, legacyFrame(std::string("\x14\x00", 2)));
    EXPECT_EQ(0, m_b->number("select count(*) from Contacts"));
}

TEST_F(ContactKeyExchangeTest, removingAContactRemovesItsDownloadInvitations) {
    m_a->exec("insert into Apps (Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (77, 'App', 'Ven', 0)");
    long long const contactId = data::Contact(*m_a->database, m_bOnA).id;
    long long const received = data::DownloadInvitation::create(*m_a->database, contactId, 77, true).id;
    data::DownloadInvitation::create(*m_a->database, contactId, 77, false);
    EXPECT_EQ(1, m_a->number("select NewInviteCount from ProfileEventFlags"));
    m_a->uiSent.clear();
    m_a->ui.receive("ui", "{\"contactRemove\":{\"uri\":\"" + data::Uri(data::Uri::Type::User, m_bOnA).text() + "\"}}");
    EXPECT_EQ(0, m_a->number("select count(*) from DownloadInvitations"));
    EXPECT_EQ(0, m_a->number("select NewInviteCount from ProfileEventFlags"));
    EXPECT_TRUE(m_a->uiSaw("{\"listRemove\":{\"type\":\"tpaDownloadInvitation\""));
    EXPECT_TRUE(m_a->uiSaw(data::Uri(data::Uri::Type::DownloadInvitation, received).text()));
}

}  // namespace
}  // namespace pav::test
