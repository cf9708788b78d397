// The multi-person chat row over a scripted core: the title of the participants' names, the
// composite avatar by participant count (and its switch when the chat grows), the draft and the
// "Leave Chat" menu that ends the chat through the core.
#include "BubbleFixture.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/chats/MultipersonChatListItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QJsonArray>

#include <memory>

namespace pavui {
namespace {

const char* const st_chat = "pavpim://conversation/m1";

QString user(int i) { return QString("pavpim://user/id/u%1").arg(i); }

class MultipersonChatListItemTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        putContact(user(0), "Ann");
        putContact(user(1), "Bob");
        putContact(user(2), "Cid");
        m_row.reset(new HighlightingListItem(m_services->uiServices()->uiLayoutManager(),
                                             m_services->uiServices()->uiStyleManager(), true));
        m_context.reset(new ChatListItemContext(PageContext{{}, m_activity, m_services}, {}));
        m_item = new MultipersonChatListItem(m_context, m_row.get());
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        m_row.reset();
        BubbleFixture::TearDown();
    }
    // The conference with the first count participants, shown in the row.
    void show(int count, int messages = 0) {
        QJsonArray participants;
        for (int i = 0; i < count; ++i) participants.append(user(i));
        m_core.put("conversation", {{"conversationUri", st_chat},
                                    {"isConference", true},
                                    {"participants", participants},
                                    {"numMessages", QString::number(messages)}});
        ASSERT_TRUE(m_core.waitFor([&] {
            const pav::Conversation shown = conversations().conversation(st_chat);
            return shown.conversationUri() == st_chat && shown.participants().size() == count;
        }));
        m_item->setData(
            chatsPageElementVariant(ChatsPageElement(conversations().conversation(st_chat), 0, messages == 0, true)));
    }
    pav::ConversationManager& conversations() const { return *m_services->pavServices()->conversationManager(); }
    bool titled(const QString& title) {
        return m_core.waitFor([&] { return text(m_row.get(), "name") == title; });
    }
    bool visible(const char* name) const {
        auto* node = child<wm::rillwork::VisualNode>(m_row.get(), name);
        return node && node->isVisible();
    }

    std::unique_ptr<HighlightingListItem> m_row;
    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<ChatListItemContext> m_context;
    MultipersonChatListItem* m_item = nullptr;
};

TEST_F(MultipersonChatListItemTest, TheTitleNamesEveryParticipant) {
    show(3);
    EXPECT_TRUE(titled("Ann, Bob, Cid")) << text(m_row.get(), "name").toStdString();
    show(1);
    EXPECT_TRUE(titled("Ann"));
}

TEST_F(MultipersonChatListItemTest, AChatWithoutParticipantsIsTheEmptyChat) {
    show(0);
    EXPECT_TRUE(titled("Empty Chat"));
    EXPECT_NE(child(m_row.get(), "emptyMPCAvatar"), nullptr);
}

TEST_F(MultipersonChatListItemTest, TheAvatarByParticipantCount) {
    const struct {
        int count;
        const char* control;
        bool fourthShown;
        const char* number;
    } cases[] = {
        {1, "onePersonMPCAvatarImg", false, nullptr}, {2, "twoPeopleAvatar", false, nullptr},
        {3, "threePeopleAvatar", false, nullptr},     {4, "fourPeopleAvatar", true, nullptr},
        {5, "fourPeopleAvatar", false, "5"},          {100, "fourPeopleAvatar", false, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        show(c.count);
        ASSERT_NE(child(m_row.get(), c.control), nullptr);
        if (c.count < 4) continue;
        EXPECT_EQ(visible("fourPeopleBottomRightAvatar"), c.fourthShown);
        EXPECT_EQ(visible("numMembers2"), !c.fourthShown);
        if (c.number) {
            EXPECT_EQ(text(m_row.get(), "numMembers2"), c.number);
        }
        EXPECT_NE(child(m_row.get(), "fourPeopleBottomLeftAvatar"), nullptr);
    }
}

TEST_F(MultipersonChatListItemTest, GrowingFromTwoToThreeReplacesTheAvatar) {
    show(2);
    ASSERT_NE(child(m_row.get(), "twoPeopleAvatar"), nullptr);
    show(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child(m_row.get(), "twoPeopleAvatar"), nullptr);
    EXPECT_NE(child(m_row.get(), "threePeopleAvatar"), nullptr);
    EXPECT_NE(child(m_row.get(), "threePeopleBotomRightAvatar"), nullptr);
}

TEST_F(MultipersonChatListItemTest, ADraftShowsWithItsIconAndNoTime) {
    show(2);
    conversations().setConversationState(st_chat, pav::ConversationState("<b>see you</b>"));
    ASSERT_TRUE(m_core.waitFor([&] { return text(m_row.get(), "description") == "<b>see you</b>"; }));
    auto* icon = child<wm::rillwork::ImageView>(m_row.get(), "messageStatus");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->imageSource().toString(), "asset:///images/message_states/draft.png");
    EXPECT_EQ(text(m_row.get(), "time"), "");
    conversations().setConversationState(st_chat, pav::ConversationState(QString()));
}

TEST_F(MultipersonChatListItemTest, LeaveChatAsksFirstThenEndsTheChatThroughTheCore) {
    show(2, 0);
    ASSERT_TRUE(titled("Ann, Bob"));
    m_row->contextMenuHandler()->showMenu();
    iface::testing::turnLoop();
    ASSERT_EQ(m_row->actionSetCount(), 1);
    EXPECT_EQ(m_row->actionSetAt(0)->title(), "Ann, Bob");
    auto* end = m_row->findChild<wm::rillwork::DeleteActionItem*>("endChatAction");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->title(), "Leave Chat");
    m_core.serve();
    iface::testing::LogCapture log;
    // Cancel keeps the chat; End Chat ends it.
    for (const auto answer :
         {wm::system::SystemUiResult::CancelButtonSelection, wm::system::SystemUiResult::ConfirmButtonSelection}) {
        emit end->triggered();
        ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
        wm::system::SystemDialog* dialog = wm::system::SystemDialog::shownDialogs().first();
        EXPECT_EQ(dialog->title(), "End chat?");
        EXPECT_EQ(dialog->body(), "If you end the chat, all messages will be deleted.");
        EXPECT_EQ(dialog->confirmButton()->label(), "End Chat");
        EXPECT_EQ(dialog->cancelButton()->label(), "Cancel");
        m_core.serve();
        EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 0) << "nothing goes before the answer";
        wm::system::SystemDialog::finish(dialog, answer);
        iface::testing::turnLoop();
        m_core.serve();
    }
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 1) << log.lines.join("\n").toStdString();
}

}  // namespace
}  // namespace pavui
