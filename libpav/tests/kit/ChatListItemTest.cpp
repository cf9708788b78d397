// The chats-list row and its menu over a scripted core: summary, typing notice, draft, unread title
// and time; the menu's titles, the video-chat action by availability and the profile and end-chat
// actions.
#include "BubbleFixture.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChatListItem.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/chats/ChatListItemActionHandler.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rtcservice/QAvailability.h"
#include "platform/system/SystemToast.h"

#include <memory>

namespace pavui {
namespace {

using wm::rtcservice::AvailabilityIconData;

const char* const st_ann = "pavpim://user/id/a";
const char* const st_chat = "pavpim://conversation/c1";

class ChatListItemTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        AvailabilityIconData::reset();
        putContact(st_ann, "Ann", {"2A3BC4D5"});
        m_row.reset(new HighlightingListItem(m_services->uiServices()->uiLayoutManager(),
                                             m_services->uiServices()->uiStyleManager(), false));
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        m_row.reset();
        AvailabilityIconData::reset();
        BubbleFixture::TearDown();
    }
    void putChat(const QString& uri, int messages) {
        m_core.put("conversation", {{"conversationUri", uri},
                                    {"participants", QJsonArray{"", st_ann}},
                                    {"numMessages", QString::number(messages)},
                                    {"lastMessage", QString::number(messages)}});
    }
    void putMessage(const QString& id, const QString& status, const QString& text) {
        m_core.put("message", {{"id", id},
                               {"conv", "c1"},
                               {"incoming", true},
                               {"senderUri", st_ann},
                               {"timestamp", "1781092800"},
                               {"status", status},
                               {"type", "Text"},
                               {"message", text}});
    }
    pav::ConversationManager& conversations() const { return *m_services->pavServices()->conversationManager(); }
    QVariant element(const QString& uri) {
        EXPECT_TRUE(m_core.waitFor([&] { return !conversations().conversation(uri).participants().isEmpty(); }));
        return chatsPageElementVariant(ChatsPageElement(conversations().conversation(uri), 0, false, true));
    }
    bool describes(const QString& expected) {
        return m_core.waitFor([&] { return text(m_row.get(), "description") == expected; });
    }
    QString statusIcon() const {
        auto* icon = child<wm::rillwork::ImageView>(m_row.get(), "messageStatus");
        return icon ? icon->imageSource().toString() : QString();
    }
    bool titleBold() const {
        return child<wm::rillwork::Label>(m_row.get(), "name")->textStyle()->fontWeight() ==
               wm::rillwork::FontWeight::Bold;
    }

    std::unique_ptr<HighlightingListItem> m_row;
};

TEST_F(ChatListItemTest, TheRowShowsTheLastMessageTheTypingNoticeAndTheDraft) {
    putChat(st_chat, 1);
    putMessage("1", "Delivered", "hello");
    auto* item = new ChatListItem(m_services, m_row.get());
    item->setData(element(st_chat));
    ASSERT_TRUE(describes("hello")) << text(m_row.get(), "description").toStdString();
    EXPECT_EQ(text(m_row.get(), "name"), "Ann");
    EXPECT_TRUE(titleBold()) << "the last message is unread";
    EXPECT_FALSE(text(m_row.get(), "time").isEmpty());

    ASSERT_TRUE(m_core.deliverRaw(
        QString(R"({"typingNotification":{"conversationUri":"pavpim://conversation/c1","userUri":"%1","typing":true}})")
            .arg(st_ann)));
    ASSERT_TRUE(describes("is writing a message..."));
    EXPECT_EQ(statusIcon(), "");
    ASSERT_TRUE(m_core.deliverRaw(
        QString(
            R"({"typingNotification":{"conversationUri":"pavpim://conversation/c1","userUri":"%1","typing":false}})")
            .arg(st_ann)));
    ASSERT_TRUE(describes("hello"));

    conversations().setConversationState(st_chat, pav::ConversationState("<b>not yet</b>"));
    ASSERT_TRUE(describes("<b>not yet</b>"));
    EXPECT_EQ(statusIcon(), "asset:///images/message_states/draft.png");
    EXPECT_EQ(text(m_row.get(), "time"), "");
    EXPECT_TRUE(titleBold());

    conversations().setConversationState(st_chat, pav::ConversationState(QString()));
    putMessage("1", "Read", "hello");
    ASSERT_TRUE(m_core.waitFor([&] { return !titleBold(); }));
}

TEST_F(ChatListItemTest, AChatWithoutMessagesHasNoDescriptionOrTime) {
    putChat("c2", 0);
    auto* item = new ChatListItem(m_services, m_row.get());
    item->setData(element("c2"));
    ASSERT_TRUE(m_core.waitFor([&] { return text(m_row.get(), "name") == "Ann"; }));
    EXPECT_EQ(text(m_row.get(), "description"), "");
    EXPECT_EQ(text(m_row.get(), "time"), "");
}

class ChatListMenuTest : public ChatListItemTest {
protected:
    void SetUp() override {
        ChatListItemTest::SetUp();
        putChat("c2", 0);
        QSharedPointer<ChatListItemCallbacks> callbacks(new ChatListItemCallbacks);
        callbacks->viewProfile = [this](const PageContext&, const ViewProfileParams& p) { m_opened << p; };
        m_context.reset(new ChatListItemContext(PageContext{{}, m_activity, m_services}, callbacks));
        m_handler = new ChatListItemActionHandler(m_row.get(), m_context);
        m_handler->setObjectName("actionHandler");
        m_handler->setData(element("c2"));
        ASSERT_TRUE(m_core.waitFor(
            [&] { return !m_services->pavServices()->contactManager()->contact(st_ann).pin().isEmpty(); }));
    }
    QStringList actions() const {
        QStringList titles;
        wm::rillwork::ActionSet* set = m_row->actionSetAt(0);
        for (int i = 0; set && i < set->count(); ++i) titles << set->at(i)->objectName() + "=" + set->at(i)->title();
        return titles;
    }
    void showMenu() {
        m_row->contextMenuHandler()->showMenu();
        iface::testing::turnLoop();
    }

    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<ChatListItemContext> m_context;
    ChatListItemActionHandler* m_handler = nullptr;
    QList<ViewProfileParams> m_opened;
};

TEST_F(ChatListMenuTest, AVoiceChatPartnerGetsTheActionBetweenProfileAndEnd) {
    AvailabilityIconData::setIcon("2A3BC4D5", true, 3);
    showMenu();
    ASSERT_EQ(actions(), QStringList({"viewProfileAction=View PAV Profile", "startVideoChatAction=Start Voice Chat",
                                      "endChatAction=End Chat"}));
    EXPECT_EQ(m_row->actionSetAt(0)->title(), "Ann");
    EXPECT_EQ(m_row->findChild<wm::rillwork::ActionItem*>("startVideoChatAction")->imageSource().toString(),
              "asset:///images/MainScreen/overflow/voiceChat_disabled.png");

    m_services->uiServices()->videoChatManager()->videoChatEnabled()->set(false);
    iface::testing::turnLoop();
    EXPECT_EQ(actions(), QStringList({"viewProfileAction=View PAV Profile", "endChatAction=End Chat"}));
    m_services->uiServices()->videoChatManager()->videoChatEnabled()->set(true);
}

TEST_F(ChatListMenuTest, AnUnavailablePartnerGetsNoVideoChatAction) {
    AvailabilityIconData::setIcon("2A3BC4D5", false, 0);
    showMenu();
    EXPECT_EQ(actions(), QStringList({"viewProfileAction=View PAV Profile", "endChatAction=End Chat"}));
}

TEST_F(ChatListMenuTest, TheProfileAndEndChatActions) {
    showMenu();
    emit m_row->findChild<wm::rillwork::ActionItem*>("viewProfileAction")->triggered();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].userUri(), st_ann);
    EXPECT_TRUE(m_opened[0].firstFlag());
    m_core.serve();
    iface::testing::LogCapture log;
    zel::ccl::Recorder::reset();
    // End Chat asks as the chat's pane does: Cancel keeps the chat, End Chat ends it.
    for (const auto answer :
         {wm::system::SystemUiResult::CancelButtonSelection, wm::system::SystemUiResult::ConfirmButtonSelection}) {
        emit m_row->findChild<wm::rillwork::ActionItem*>("endChatAction")->triggered();
        ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
        wm::system::SystemDialog* dialog = wm::system::SystemDialog::shownDialogs().first();
        EXPECT_EQ(dialog->title(), "End chat?");
        EXPECT_EQ(dialog->body(), "If you end the chat, all messages will be deleted.");
        EXPECT_EQ(dialog->confirmButton()->label(), "End Chat");
        m_core.serve();
        EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 0) << "nothing goes before the answer";
        EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
        wm::system::SystemDialog::finish(dialog, answer);
        iface::testing::turnLoop();
        m_core.serve();
    }
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 1) << log.lines.join("\n").toStdString();
    ASSERT_EQ(zel::ccl::Recorder::instance().emitted.size(), 1u);
    EXPECT_EQ(zel::ccl::Recorder::instance().emitted[0].keys.size(), 2u);
    zel::ccl::Recorder::reset();
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty()) << "told once the core removed it";
    m_core.remove("conversation", {{"conversationUri", "c2"}});
    ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().first()->body(), "Chat ended. All messages deleted.");
}

}  // namespace
}  // namespace pavui
