// A location shared from one phone into the chat with the other: the coordinates travel under
// the contacts' shared key, the receiver checks them, stores the location and announces it.
#include "crypto/encryptedPin.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/QmLocation.h"
#include "protocol/orv_im/QmQualifiedCoordinates.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

std::uint8_t typeOf(SentDatagram const& sent) {
    im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
    return static_cast<std::uint8_t>(*frame.payloadBegin());
}

class LocationSharingTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        options.uiOverStore = true;
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", options);
        m_a->profile->contactKey = std::string(32, 'a');
        m_b->profile->contactKey = std::string(32, 'b');
        m_bOnA = m_a->addContact(m_b->pin, "Bea");
        m_aOnB = m_b->addContact(m_a->pin, "Al");
        m_net.phones = {m_a.get(), m_b.get()};
        ASSERT_TRUE(pav::core::QmtVazozizurTestPeer(m_a->link).sendContactKeyExchangeRequest(
            data::Contact(*m_a->database, m_bOnA)));
        ASSERT_EQ(2, m_net.pump());
    }
    // A stores the location and its outbound message, as the UI request does, and sends it; the
    // datagrams are left in A's sends.
    long long share(std::string const& latitude, std::string const& longitude,
                    boost::optional<std::string> const& altitude = boost::none,
                    boost::optional<std::string> const& accuracy = std::string("12.5")) {
        data::Location const location = data::Location::create(
            *m_a->database, latitude, longitude, altitude, accuracy, std::string("Home"), std::string("Main St 1"),
            std::string("Town"), boost::none, boost::none, boost::none);
        auto const bea = m_a->user(m_bOnA);
        std::unique_ptr<data::Participant> party;
        data::Conversation const conversation =
            data::Conversation::constructInbound(*m_a->database, *bea, boost::none, boost::none, &party);
        data::TextMessage message(*m_a->database, conversation, *party, false, data::TextMessage::Type::Location,
                                  std::string(), location.id, data::TextMessage::State::Sending);
        m_a->link.sendLocation(*bea, location, boost::none, message);
        return message.id;
    }
    long long locationsOnB() { return m_b->number("select count(*) from Locations"); }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a, m_b;
    long long m_bOnA = 0;
    long long m_aOnB = 0;
    PhoneNet m_net;
    zel::slog::SlogCapture m_log;
};

TEST_F(LocationSharingTest, bStoresAndAnnouncesTheLocation) {
    long long const sent = share("-33.8568", "151.2153", std::string("58.0"));
    ASSERT_EQ(1u, m_a->sends.size());
    EXPECT_NE(0, m_a->number("select PacketId from TextMessages where TextMessageId = " + std::to_string(sent)));
    m_b->uiSent.clear();
    EXPECT_EQ(1, m_net.pump());
    EXPECT_EQ((std::vector<std::string>{"-33.8568|151.2153|58.0|12.5|Home|Main St 1|Town"}),
              m_b->rows("select Latitude, Longitude, Altitude, Accuracy, Name, Street, City from Locations", 7));
    EXPECT_EQ(1, m_b->number("select count(*) from TextMessages where Type = 13 and IsInbound = 1 and LocationId = "
                             "(select LocationId from Locations)"));
    EXPECT_TRUE(m_b->uiSaw("{\"listAdd\":{\"type\":\"location\""));
    EXPECT_TRUE(m_b->uiSaw("{\"listAdd\":{\"type\":\"message\""));
    // The coordinates are in no log, in clear.
    EXPECT_FALSE(m_log.contains("33.8568"));
    EXPECT_FALSE(m_log.contains("151.2153"));
}

TEST_F(LocationSharingTest, withoutAltitudeAFillerTravelsAndNothingIsStored) {
    share("48.85", "2.35", boost::none, std::string("abc"));
    ASSERT_EQ(1u, m_a->sends.size());
    std::string const& frame = m_a->sends[0].frame;
    im::Deserializer const deserializer(frame.data(), frame.data() + frame.size());
    char const* position = deserializer.payloadBegin();
    im::NotificationDataBlob const blob(position, deserializer.payloadEnd());
    ASSERT_TRUE(blob.loc() && blob.loc()->qualifiedCoordinates());
    EXPECT_TRUE(blob.loc()->qualifiedCoordinates()->encryptedAltitude());
    EXPECT_FALSE(blob.loc()->qualifiedCoordinates()->horizontalAccuracy());
    m_net.pump();
    EXPECT_EQ((std::vector<std::string>{"48.85|2.35|null|null"}),
              m_b->rows("select Latitude, Longitude, Altitude, Accuracy from Locations", 4));
}

TEST_F(LocationSharingTest, coordinatesThatAreNoDecimalNumbersInRangeAreRefused) {
    struct Case {
        char const* latitude;
        char const* longitude;
    } const cases[] = {
        {"45", "7.5"}, {"91.5", "7.5"}, {"-90.01", "7.5"}, {"45.5", "180.5"}, {"abc.d", "7.5"}, {"45.5", "nan.0"},
    };
    for (Case const& c : cases) {
        share(c.latitude, c.longitude);
        m_net.pump();
        EXPECT_EQ(0, locationsOnB()) << c.latitude << " " << c.longitude;
    }
    EXPECT_EQ(0, m_b->number("select count(*) from TextMessages"));
    EXPECT_TRUE(m_log.contains("received invalid latitude or longitude"));
    share("90.0", "-180.0");
    m_net.pump();
    EXPECT_EQ(1, locationsOnB());
}

TEST_F(LocationSharingTest, undecryptableCoordinatesStartAKeyExchange) {
    // B holds another key than A's.
    std::string wrapped;
    ASSERT_TRUE(crypto::encryptPin(m_b->profile->contactKey, std::string(16, 'z'), wrapped, false));
    m_b->exec("update Contacts set EncryptedEncryptionKey = x'" + [&] {
        std::string hex;
        char digits[3];
        for (unsigned char c : wrapped) {
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        return hex;
    }() + "'");
    share("1.5", "2.5");
    ASSERT_EQ(1u, m_a->sends.size());
    m_b->deliverFrame(m_a->pin, m_a->sends[0].frame);
    m_a->sends.clear();
    EXPECT_EQ(0, locationsOnB());
    ASSERT_EQ(1u, m_b->sends.size());
    EXPECT_EQ(im::ContactKeyExchange::st_typeCode, typeOf(m_b->sends[0]));
    // The exchange mends it: the next location arrives.
    m_net.pump();
    share("1.5", "2.5");
    m_net.pump();
    EXPECT_EQ(1, locationsOnB());
}

TEST_F(LocationSharingTest, aNonContactsLocationIsAnsweredWithFailedVerification) {
    share("1.5", "2.5");
    ASSERT_EQ(1u, m_a->sends.size());
    m_b->exec("delete from Contacts");
    m_b->deliverFrame(m_a->pin, m_a->sends[0].frame);
    EXPECT_EQ(0, locationsOnB());
    ASSERT_EQ(1u, m_b->sends.size());
    EXPECT_EQ(im::ContactVerification::st_typeCode, typeOf(m_b->sends[0]));
}

}  // namespace
}  // namespace pav::test
