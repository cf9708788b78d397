// The contact-invitation token handler: tokens for typed PINs, phone numbers and e-mail addresses
// and for matching device contacts, without duplicates; committed free text; remote lookups; preset
// recipients.
#include "iface/tests/support.h"
#include "pavui/invitations/InviteTokenHandler.h"
#include "platform/pim/contacts/ContactService.h"

#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::extensions::rillwork::tokenentry::TokenData;
using wm::extensions::rillwork::tokenentry::TokenEntry;
using wm::extensions::rillwork::tokenentry::TokenEntryEvent;
using namespace wm::pim::contacts;

QVariantMap data(const QString& type, const QString& value) { return {{"type", type}, {"value", value}}; }

QStringList describe(const QList<TokenData*>& tokens) {
    QStringList out;
    for (TokenData* token : tokens) {
        const QVariantMap map = token->miscellaneous().toMap();
        out << QStringList{token->title(), token->description(), map.value("type").toString(),
                           map.value("value").toString()}
                   .join('|');
    }
    return out;
}

class InviteTokenHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ContactService::seed({}); }
    void TearDown() override {
        QThreadPool::globalInstance()->waitForDone();
        iface::testing::turnLoop();
        ContactService::seed({});
    }
    static Contact device(int id, const QString& name, const QList<ContactAttribute>& attributes,
                          const QList<int>& accounts = {}) {
        Contact c;
        c.setId(id);
        c.setDisplayName(name);
        c.setSourceAccountIds(accounts);
        for (const ContactAttribute& a : attributes) c.addAttribute(a);
        return c;
    }

    TokenEntry m_entry;
    InviteTokenHandler* m_handler = new InviteTokenHandler(&m_entry, {}, true);
};

TEST_F(InviteTokenHandlerTest, TypedTextGivesTheTokensOfWhatItCanBe) {
    EXPECT_EQ(m_entry.tokenHandler(), m_handler);
    EXPECT_EQ(m_handler->parent(), &m_entry);
    EXPECT_EQ(describe(m_entry.typeQuery("12345678")),
              QStringList({"PIN: 12345678||pin|12345678", "Phone: 12345678||phone|12345678"}));
    EXPECT_EQ(describe(m_entry.typeQuery("2a3b4c5d")), QStringList({"PIN: 2A3B4C5D||pin|2A3B4C5D"}));
    EXPECT_EQ(describe(m_entry.typeQuery("Ann.Lee@Example.com")),
              QStringList({"Email: Ann.Lee@Example.com||email|Ann.Lee@Example.com"}));
    EXPECT_TRUE(m_entry.typeQuery("hello").isEmpty());
}

TEST_F(InviteTokenHandlerTest, ADeviceContactGivesItsPinsThenEmailsThenPhonesUnderItsName) {
    ContactService::seed({device(1, "Ann Lee",
                                 {ContactAttribute(AttributeKind::Email, 0, "ann@example.com"),
                                  ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2a3b4c5d"),
                                  ContactAttribute(AttributeKind::InstantMessaging, 0, "not a pin"),
                                  ContactAttribute(AttributeKind::Email, 0, "lee@example.org")}),
                          device(2, "Ann Other", {ContactAttribute(AttributeKind::Phone, 0, "5551234")}, {13}),
                          device(3, "Bob", {ContactAttribute(AttributeKind::Phone, 0, "5559876")})});
    EXPECT_EQ(describe(m_entry.typeQuery("ann")),
              QStringList({"Ann Lee|PIN: 2a3b4c5d|pin|2a3b4c5d", "Ann Lee|Email: ann@example.com|email|ann@example.com",
                           "Ann Lee|Email: lee@example.org|email|lee@example.org"}))
        << "the contact of the excluded account gives none";
    EXPECT_EQ(describe(m_entry.typeQuery("555")),
              QStringList({"Phone: 555||phone|555", "Bob|Phone: 5559876|phone|5559876"}));

    TokenEntry unfiltered;
    new InviteTokenHandler(&unfiltered, {}, false);
    EXPECT_EQ(describe(unfiltered.typeQuery("other")), QStringList({"Ann Other|Phone: 5551234|phone|5551234"}));
    EXPECT_EQ(describe(unfiltered.typeQuery("5551234")), QStringList({"Phone: 5551234||phone|5551234"}))
        << "the contact's number is the typed recipient";
}

TEST_F(InviteTokenHandlerTest, ARecipientIsOfferedOnceAndNotAgainOnceItIsAToken) {
    ContactService::seed(
        {device(1, "Ann", {ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2A3B4C5D")}),
         device(2, "Ann Twin",
                {ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2A3B4C5D")})});
    EXPECT_EQ(describe(m_entry.typeQuery("2A3B4C5D")), QStringList({"PIN: 2A3B4C5D||pin|2A3B4C5D"}))
        << "the same PIN of the contacts is the typed recipient";
    ASSERT_TRUE(m_entry.pick(0));
    EXPECT_TRUE(m_entry.typeQuery("2a3b4c5d").isEmpty());
    QScopedPointer<TokenData> preset(m_handler->createPresetToken("2a3b4c5d", QString()));
    EXPECT_TRUE(m_handler->isDuplicate(preset.data()));
}

TEST_F(InviteTokenHandlerTest, EnteredTextBecomesTheRecipientOfItsFirstCompletion) {
    const struct {
        const char* text;
        const char* token;
    } cases[] = {
        {"555 1234", "Phone: 555 1234||phone|555 1234"},
        {"Ann@Example.com", "Email: Ann@Example.com||email|Ann@Example.com"},
        {"2a3b4c5d ", "PIN: 2A3B4C5D||pin|2A3B4C5D"},
        {"12345678", "PIN: 12345678||pin|12345678"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        EXPECT_TRUE(m_entry.confirm(c.text)) << c.text;
        expected << c.token;
    }
    EXPECT_EQ(describe(m_entry.tokens()), expected) << "eight digits are a PIN before a phone number";
    EXPECT_FALSE(m_entry.confirm("hello there"));
    EXPECT_FALSE(m_entry.confirm("2A3B4C5D")) << "a recipient once";
    EXPECT_EQ(m_entry.tokens().size(), 4);
}

TEST_F(InviteTokenHandlerTest, WithoutARemoteDirectoryALookupIsAnsweredEmptyWithOneWarning) {
    iface::testing::LogCapture log;
    TokenEntryEvent event("ann");
    m_handler->provideLookup(&event);
    QThreadPool::globalInstance()->waitForDone();
    iface::testing::turnLoop();
    EXPECT_TRUE(event.isFinished());
    EXPECT_TRUE(event.replyTokens().isEmpty());
    EXPECT_EQ(log.count("ContactService().isRemoteSearchAvailable() = false"), 1);
}

TEST_F(InviteTokenHandlerTest, PresetRecipientsArePinsOrAddressesTitledByTheirDisplayName) {
    const struct {
        const char* value;
        const char* name;
        const char* title;
        QVariantMap data;
    } cases[] = {
        {"2a3b4c5d", "", "PIN: 2A3B4C5D", data("pin", "2A3B4C5D")},
        {"Ann@Example.com", "", "Email: Ann@Example.com", data("email", "Ann@Example.com")},
        {"2a3b4c5d", "Ann", "Ann", {{"type", "pin"}, {"value", "2A3B4C5D"}, {"customDisplayName", "Ann"}}},
        {"someone", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QScopedPointer<TokenData> token(m_handler->createPresetToken(c.value, c.name));
        EXPECT_EQ(token->title(), c.title);
        EXPECT_EQ(token->miscellaneous().toMap(), c.data);
    }
}

}  // namespace
}  // namespace pavui
