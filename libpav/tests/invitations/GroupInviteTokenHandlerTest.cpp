// The group invitation token handler: tokens for typed PINs and e-mail addresses and for the PINs
// and addresses of matching contacts, never twice; committed text; directory results.
#include "iface/tests/support.h"
#include "pavui/invitations/GroupInviteTokenHandler.h"
#include "platform/pim/contacts/ContactService.h"

#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::extensions::rillwork::tokenentry::TokenData;
using wm::extensions::rillwork::tokenentry::TokenEntry;
using wm::extensions::rillwork::tokenentry::TokenEntryEvent;
using namespace wm::pim::contacts;

// "title|description|type|value|image" per token.
QStringList describe(const QList<TokenData*>& tokens) {
    QStringList out;
    for (TokenData* token : tokens) {
        const QVariantMap map = token->miscellaneous().toMap();
        out << QStringList{token->title(), token->description(), map.value("type").toString(),
                           map.value("value").toString(), token->imageSource().toString()}
                   .join('|');
    }
    return out;
}

Contact device(int id, const QString& name, const QList<ContactAttribute>& attributes) {
    Contact c;
    c.setId(id);
    c.setDisplayName(name);
    for (const ContactAttribute& a : attributes) c.addAttribute(a);
    return c;
}

class GroupInviteTokenHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ContactService::seed({}); }
    void TearDown() override {
        QThreadPool::globalInstance()->waitForDone();
        iface::testing::turnLoop();
        ContactService::seed({});
    }

    TokenEntry m_entry;
    GroupInviteTokenHandler* m_handler = new GroupInviteTokenHandler(&m_entry);
};

TEST_F(GroupInviteTokenHandlerTest, TypedTextTokens) {
    EXPECT_EQ(m_entry.tokenHandler(), m_handler);
    const struct {
        const char* query;
        QStringList tokens;
    } cases[] = {
        {"2a3b4c5d", {"PIN: 2A3B4C5D||pin|2A3B4C5D|"}},
        {"2A3B4C5", {}},
        {"2A3B4C5D6", {}},
        {"2A3B4C5G", {}},
        {"12345678", {"PIN: 12345678||pin|12345678|"}},
        {"Ann.Lee@Example.com", {"Email: Ann.Lee@Example.com||email|Ann.Lee@Example.com|"}},
        {"ann@example.c", {}},
        {"ann+x@example.com", {}},
        {"ann", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(describe(m_entry.typeQuery(c.query)), c.tokens);
    }
}

TEST_F(GroupInviteTokenHandlerTest, AContactGivesItsPinsThenItsAddressesUnderItsName) {
    Contact ann = device(1, "Ann Lee",
                         {ContactAttribute(AttributeKind::Email, 0, "ann@example.com"),
                          ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2a3b4c5d"),
                          ContactAttribute(AttributeKind::InstantMessaging, 0, "not a pin"),
                          ContactAttribute(AttributeKind::Phone, 0, "5551234"),
                          ContactAttribute(AttributeKind::Email, 0, "lee@example.org")});
    ann.setSmallPhotoFilepath("/tmp/ann.png");
    ContactService::seed({ann, device(2, "Bob", {ContactAttribute(AttributeKind::Email, 0, "bob@example.com")})});
    EXPECT_EQ(describe(m_entry.typeQuery("ann")),
              QStringList({"Ann Lee|PIN: 2a3b4c5d|pin|2a3b4c5d|file:///tmp/ann.png",
                           "Ann Lee|Email: ann@example.com|email|ann@example.com|file:///tmp/ann.png",
                           "Ann Lee|Email: lee@example.org|email|lee@example.org|file:///tmp/ann.png"}))
        << "no phone tokens";
}

TEST_F(GroupInviteTokenHandlerTest, AnInviteeIsOfferedOnceAndNotAgainOnceItIsAToken) {
    ContactService::seed(
        {device(1, "Ann", {ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2A3B4C5D")})});
    EXPECT_EQ(describe(m_entry.typeQuery("2a3b4c5d")), QStringList({"PIN: 2A3B4C5D||pin|2A3B4C5D|"}))
        << "the contact's PIN is the typed one";
    ASSERT_TRUE(m_entry.pick(0));
    EXPECT_TRUE(m_entry.typeQuery("2A3B4C5D").isEmpty());
    EXPECT_FALSE(m_entry.confirm("2a3b4c5d")) << "a committed PIN already present";
    EXPECT_EQ(m_entry.tokens().size(), 1);
}

TEST_F(GroupInviteTokenHandlerTest, CommittedPinsAndAddressesCarryTheirInviteeNamesNone) {
    ASSERT_TRUE(m_entry.confirm("2a3b4c5d"));
    ASSERT_TRUE(m_entry.confirm("Ann@Example.com"));
    EXPECT_FALSE(m_entry.confirm("Ann Lee"));
    EXPECT_EQ(describe(m_entry.tokens()),
              QStringList({"2a3b4c5d||pin|2A3B4C5D|", "Ann@Example.com||email|Ann@Example.com|"}));
}

TEST_F(GroupInviteTokenHandlerTest, DirectoryResultsAnswerTheLatestLookup) {
    TokenEntryEvent event("lee");
    m_handler->provideLookup(&event);
    m_handler->handleLookupResults(
        {device(7, "Lee",
                {ContactAttribute(AttributeKind::Email, 0, "lee@example.org"),
                 ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "ABCDEF01")})});
    EXPECT_TRUE(event.isFinished());
    EXPECT_EQ(describe(event.replyTokens()),
              QStringList({"Lee|PIN: ABCDEF01|pin|ABCDEF01|", "Lee|Email: lee@example.org|email|lee@example.org|"}));
    QThreadPool::globalInstance()->waitForDone();
    iface::testing::turnLoop();
}

}  // namespace
}  // namespace pavui
