// The contact re-invite bubble over a scripted core: its sentence and the requests of its buttons.
#include "BubbleFixture.h"
#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/bubbles/ContactReInviteMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/rillwork/ListView.h"

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

class ContactReInviteBubbleTest : public pav::test::BubbleFixture {
protected:
    // The sender's contact with its PINs, loaded in the contact manager.
    void loadSender(const QStringList& pins) {
        putContact("pavpim://user/id/b", "Bea", pins);
        pav::ContactManager& contacts = *m_services->pavServices()->contactManager();
        contacts.contact("pavpim://user/id/b");
        ASSERT_TRUE(m_core.waitFor([&] { return contacts.contact("pavpim://user/id/b").displayName() == "Bea"; }));
        m_core.requests();
    }
};

TEST_F(ContactReInviteBubbleTest, TheSentenceNamesTheSenderTwiceUnescaped) {
    ContactReInviteMessage bubble(m_services);
    bubble.setData(row(MessageType::ContactReInvite, true, "", "Ann"));
    EXPECT_EQ(text(&bubble, "inviteMessage"), "Ann does not have you as a contact. Do you want to re-invite Ann?");
    bubble.setData(row(MessageType::ContactReInvite, true, "", "<b>Al</b>"));
    EXPECT_EQ(text(&bubble, "inviteMessage"),
              "<b>Al</b> does not have you as a contact. Do you want to re-invite <b>Al</b>?")
        << "a plain text label";
}

TEST_F(ContactReInviteBubbleTest, ReInviteRemovesThenInvitesTheFirstPin) {
    loadSender({"2a3b4c5d", "99999999"});
    ContactReInviteMessage bubble(m_services);
    bubble.setData(row(MessageType::ContactReInvite, true, ""));
    click(&bubble, "reinvite");
    EXPECT_EQ(m_core.requests(),
              QStringList({R"({"contactRemove":{"uri":"pavpim://user/id/b"}})",
                           R"({"contactInvitation":{"userUri":"pavpim://pin/2a3b4c5d","greeting":"I'd like to invite )"
                           R"(you to chat over Wintermoss Vazozizur.","pin":"2a3b4c5d"}})"}));
}

TEST_F(ContactReInviteBubbleTest, DeleteOnlyRemoves) {
    loadSender({"2a3b4c5d"});
    ContactReInviteMessage bubble(m_services);
    bubble.setData(row(MessageType::ContactReInvite, true, ""));
    click(&bubble, "deleteContact");
    EXPECT_EQ(m_core.requests(), QStringList({R"({"contactRemove":{"uri":"pavpim://user/id/b"}})"}));
}

TEST_F(ContactReInviteBubbleTest, ASenderWithoutPinIsNeitherRemovedNorInvited) {
    loadSender({});
    ContactReInviteMessage bubble(m_services);
    bubble.setData(row(MessageType::ContactReInvite, true, ""));
    click(&bubble, "reinvite");
    EXPECT_EQ(m_core.requests(), QStringList());
}

TEST_F(ContactReInviteBubbleTest, TheItemManagerMakesTheBubbleForBothDirections) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    for (const char* type : {"ContactReInviteIncoming", "ContactReInviteOutgoing"}) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, type));
        ASSERT_NE(item, nullptr) << type;
        EXPECT_STREQ(item->metaObject()->className(), "pavui::ContactReInviteMessage");
    }
}

}  // namespace
}  // namespace pavui
