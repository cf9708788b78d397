// A group chat's row of the main chats list over the whole services bundle, the groups service
// played by a scripted PPS daemon: title, draft or last message, and the context menu's actions (the
// end asks first).
#include "GroupListsSupport.h"
#include "pav/GroupConversationManager.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/chats/GroupChatListItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;

const QString generalUri = "tuqpim://conversation/1-General";

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

class GroupChatListItemTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        m_chats = m_services->groupManager()->groupConversationManager();
        m_all = m_chats->conversations();
        const QJsonObject group{{"uri", listsGroupUri}, {"name", "Family"}, {"icon", "3"}};
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact({group}) + "}}");
        listAll("groupConversation", listsGroupUri,
                {QJsonObject{{"uri", generalUri},
                             {"name", "Everyone"},
                             {"generalDiscussion", true},
                             {"isUpdated", true},
                             {"latestMessage", "See you"},
                             {"latestTimestamp", "1781092800"},
                             {"groupUri", listsGroupUri}}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_all->size() == 1; }, 5000));
        m_row = std::make_unique<HighlightingListItem>(m_services->uiServices()->uiLayoutManager(),
                                                       m_services->uiServices()->uiStyleManager(), true);
        const QSharedPointer<ChatListItemContext> context(
            new ChatListItemContext(PageContext{{}, m_activity, m_services}, {}));
        m_item = new GroupChatListItem(
            context, [this](SpNavigationContext, QString uri) { m_opened << uri; }, m_row.get());
        m_item->setChat(chatsPageElementVariant(ChatsPageElement(m_chats->conversation(generalUri), 0, false, true)));
        sent();
    }
    void tearDownUi() override {
        m_row.reset();
        m_all = {};
        m_chats.reset();
    }

    QString text(const char* name) const {
        auto* label = child<wm::rillwork::Label>(m_row.get(), name);
        return label ? label->text() : QString();
    }
    QString statusIcon() const {
        auto* icon = child<wm::rillwork::ImageView>(m_row.get(), "messageStatus");
        return icon ? icon->imageSource().toString() : QString();
    }

    QSharedPointer<pav::GroupConversationManager> m_chats;
    pav::GroupConversationManager::Conversations m_all;
    std::unique_ptr<HighlightingListItem> m_row;
    GroupChatListItem* m_item = nullptr;
    QStringList m_opened;
};

TEST_F(GroupChatListItemTest, TheRowShowsTheGroupAndChatAndPrefersTheUnsentText) {
    EXPECT_EQ(text("name"), "Family: General Discussion");
    EXPECT_EQ(child<wm::rillwork::Label>(m_row.get(), "name")->textStyle()->fontWeight(),
              wm::rillwork::FontWeight::Bold);
    EXPECT_EQ(text("description"), "See you");
    EXPECT_EQ(statusIcon(), GroupChatListItem::st_messageIcon);
    EXPECT_FALSE(text("time").isEmpty());

    // Unsent text wins over the newer message; without it the message is back.
    m_chats->setPendingText(generalUri, "half a thought");
    settle();
    EXPECT_EQ(text("description"), "half a thought");
    EXPECT_EQ(statusIcon(), GroupChatListItem::st_draftIcon);
    m_chats->setPendingText(generalUri, "");
    settle();
    EXPECT_EQ(text("description"), "See you");
    EXPECT_EQ(statusIcon(), GroupChatListItem::st_messageIcon);
}

TEST_F(GroupChatListItemTest, TheMenuOpensTheGroupOrEndsTheDiscussion) {
    auto* menu = m_row->contextMenuHandler();
    ASSERT_NE(menu, nullptr);
    menu->showMenu();
    ASSERT_EQ(m_row->actionSetCount(), 1);
    wm::rillwork::ActionSet* set = m_row->actionSetAt(0);
    EXPECT_EQ(set->title(), "Family");
    EXPECT_EQ(set->subtitle(), "See you");
    QStringList titles;
    for (int i = 0; i < set->count(); ++i) titles << set->at(i)->objectName() + "=" + set->at(i)->title();
    EXPECT_EQ(titles, (QStringList{"openGroupAction=Open Group", "endChatAction=End Discussion"}));
    menu->showMenu();
    EXPECT_EQ(m_row->actionSetCount(), 1);

    // Ending it deletes its messages: asked first, Cancel sends nothing.
    for (const auto answer :
         {wm::system::SystemUiResult::CancelButtonSelection, wm::system::SystemUiResult::ConfirmButtonSelection}) {
        child<wm::rillwork::AbstractActionItem>(m_row.get(), "endChatAction")->trigger();
        ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
        wm::system::SystemDialog* dialog = wm::system::SystemDialog::shownDialogs().first();
        EXPECT_EQ(dialog->confirmButton()->label(), "End Discussion");
        EXPECT_EQ(dialog->cancelButton()->label(), "Cancel");
        EXPECT_FALSE(dialog->title().isEmpty());
        EXPECT_TRUE(dialog->body().startsWith("All messages of the")) << dialog->body().toStdString();
        settle();
        EXPECT_TRUE(sent().isEmpty()) << "nothing goes before the answer";
        wm::system::SystemDialog::finish(dialog, answer);
        settle();
    }
    auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupConversationClear");
    EXPECT_EQ(requests[0].second.value("conversationUri").toString(), generalUri);

    child<wm::rillwork::AbstractActionItem>(m_row.get(), "openGroupAction")->trigger();
    requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].first, "groupClearSplatGroup");
    EXPECT_EQ(requests[0].second.value("splat").toString(), "Members");
    EXPECT_EQ(requests[1].first, "groupClearSplatGroupList");
    EXPECT_EQ(m_opened, QStringList{listsGroupUri});
}

}  // namespace
}  // namespace pavui
