// The channel invitation bubbles over a scripted core's "channelInvitation" and "channel" lists:
// the texts, the join widgets by status, join and retry, preview, and skipping equal rows.
#include "BubbleFixture.h"
#include "pavui/bubbles/ChannelInvitationIncomingMessage.h"
#include "pavui/bubbles/ChannelInvitationOutgoingMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"

#include <QtTest/QSignalSpy>

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

class ChannelInvitationBubblesTest : public pav::test::BubbleFixture {
protected:
    static BubbleElement invitationRow(bool incoming, const QString& id = "i1") {
        BubbleElement r = row(MessageType::ChannelInvitation, incoming, "");
        r.message.editFields().channelInvitationId = id;
        return r;
    }
    void putInvitation(const char* status, const QString& message = "Follow us") {
        m_core.put("channelInvitation",
                   {{"id", "i1"}, {"channelUri", "chan://c1"}, {"inviteMessage", message}, {"status", status}});
    }
    void putChannel(const QString& displayName, const QString& description = "News") {
        m_core.put(
            "channel",
            {{"uri", "chan://c1"}, {"pin", "C0FFEE01"}, {"displayName", displayName}, {"description", description}});
    }
    static bool shown(QObject* bubble, const char* name) {
        return child<wm::rillwork::VisualNode>(bubble, name)->isVisible();
    }
    // The join widgets as "joined/join buttons/retry".
    static QString widgets(QObject* bubble) {
        return QString("%1/%2/%3")
            .arg(property(bubble, "showJoinedLabel"), property(bubble, "showJoinButtons"),
                 property(bubble, "showRetryButton"));
    }
};

TEST_F(ChannelInvitationBubblesTest, ReceivedShowsTheInvitationAndFollowsItsStatus) {
    putInvitation("Pending", "");
    putChannel("");
    ChannelInvitationIncomingMessage bubble(m_services);
    bubble.setData(invitationRow(true));
    EXPECT_EQ(text(&bubble, "inviteMessageLabel"), "I would like to invite you to my PAV Channel");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "channelNameLabel") == "C0FFEE01"; }))
        << "the PIN of a channel without name";
    EXPECT_EQ(text(&bubble, "inviteMessageLabel"), "I would like to invite you to my PAV Channel");
    EXPECT_EQ(text(&bubble, "contact"), "Bea");
    EXPECT_EQ(text(&bubble, "channelDescriptionLabel"), "News");
    EXPECT_TRUE(shown(&bubble, "channelDescriptionLabel"));
    EXPECT_TRUE(shown(&bubble, "header"));
    EXPECT_FALSE(text(&bubble, "timestamp").isEmpty());
    EXPECT_EQ(widgets(&bubble), "false/true/false");

    click(&bubble, "joinButton");
    EXPECT_EQ(m_core.requests(), QStringList({R"({"channelInvitationAccept":{"id":"i1"}})"}));

    putInvitation("Error", "<b>Hi</b> & welcome");
    ASSERT_TRUE(m_core.waitFor([&] { return widgets(&bubble) == "false/false/true"; }));
    EXPECT_EQ(text(&bubble, "inviteMessageLabel"), "<b>Hi</b> & welcome");
    click(&bubble, "retryButton");
    EXPECT_EQ(m_core.requests(), QStringList({R"({"channelInvitationAccept":{"id":"i1"}})"}));

    putInvitation("Accepted");
    ASSERT_TRUE(m_core.waitFor([&] { return widgets(&bubble) == "true/false/false"; }));
    putInvitation("Unknown");
    putChannel("Daily", "");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "channelNameLabel") == "Daily"; }));
    EXPECT_EQ(widgets(&bubble), "true/false/false") << "an unknown status keeps the widgets";
    EXPECT_FALSE(shown(&bubble, "channelDescriptionLabel"));
}

TEST_F(ChannelInvitationBubblesTest, PreviewHandsTheChannelToThePane) {
    putInvitation("Pending");
    ChannelInvitationIncomingMessage bubble(m_services);
    bubble.setData(invitationRow(true));
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "inviteMessageLabel") == "Follow us"; }));
    QSignalSpy actions(&bubble, &BubbleListControl::bubbleListControlUserAction);
    click(&bubble, "previewButton");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().value(0).toString(), "ChannelPreview");
    EXPECT_EQ(actions.first().value(1).toString(), "chan://c1");
    EXPECT_EQ(m_core.requests(), QStringList());
}

TEST_F(ChannelInvitationBubblesTest, SentShowsTheStatusText) {
    putInvitation("Pending", "");
    putChannel("");
    ChannelInvitationOutgoingMessage bubble(m_services);
    bubble.setData(invitationRow(false));
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "inviteStatusMessage") == "Invite sent "; }));
    EXPECT_EQ(text(&bubble, "inviteMessageLabel"), "") << "no default text";
    // A channel without name by its PIN, never its URI.
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "channelNameLabel") == "C0FFEE01"; }));
    putInvitation("Accepted");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "inviteStatusMessage") == "Invite accepted "; }));
    putInvitation("Error");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "inviteStatusMessage").isEmpty(); }));
    putChannel("Daily");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "channelNameLabel") == "Daily"; }));
}

TEST_F(ChannelInvitationBubblesTest, AnEqualRowIsNotDrawnAgain) {
    ChannelInvitationIncomingMessage bubble(m_services);
    const BubbleElement first = invitationRow(true);
    bubble.setData(first);
    auto* contact = child<wm::rillwork::Label>(&bubble, "contact");
    contact->setText("scribbled");
    bubble.setData(first);
    EXPECT_EQ(contact->text(), "scribbled");
    BubbleElement second = first;
    second.senderName = "Ann";
    bubble.setData(second);
    EXPECT_EQ(contact->text(), "Ann");
}

TEST_F(ChannelInvitationBubblesTest, TheItemManagerMakesTheBubbleOfEachDirection) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    const struct {
        const char* type;
        const char* className;
    } cases[] = {{"ChannelInvitationIncoming", "pavui::ChannelInvitationIncomingMessage"},
                 {"ChannelInvitationOutgoing", "pavui::ChannelInvitationOutgoingMessage"}};
    QSignalSpy actions(&manager, &MessageListItemManager::bubbleListControlUserAction);
    for (const auto& c : cases) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, c.type));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_STREQ(item->metaObject()->className(), c.className);
        if (auto* preview = child<wm::rillwork::Button>(item.get(), "previewButton")) preview->click();
    }
    EXPECT_EQ(actions.size(), 1) << "the received bubble's preview reaches the manager";
}

}  // namespace
}  // namespace pavui
