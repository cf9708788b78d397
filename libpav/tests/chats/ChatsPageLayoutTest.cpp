// The chats page's layout over a scripted core: the empty state against the list, the end action's
// title by the selection in multi-select mode, the ending of the selected chats with its toast and
// usage event, and the start of a multi-person chat from picked contacts.
#include "BubbleFixture.h"
#include "iface/WritableList.h"
#include "libpav/tests/ShownToasts.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/chats/ChatsPageLayout.h"
#include "pavui/chats/chatsList.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <memory>

namespace pavui {
namespace {

using Elements = iface::WritableList<ChatsPageElement>;

ChatsPageElement chat(const QString& uri, bool conference) {
    pav::Conversation conversation;
    conversation.editFields().conversationUri = uri;
    conversation.editFields().isConference = conference;
    return ChatsPageElement(conversation, 1, false, true);
}

ChatsPageElement groupChat(const QString& uri) {
    pav::GroupConversation group;
    group.editFields().uri = uri;
    return ChatsPageElement(group, 1, false, true);
}

class ChatsPageLayoutTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        m_context.reset(new ChatListItemContext(PageContext{{}, m_activity, m_services}, {}));
        m_layout = std::make_unique<ChatsPageLayout>(m_context, nullptr);
        m_list = child<wm::rillwork::ListView>(m_layout->page(), "listView");
        zel::ccl::Recorder::reset();
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        if (m_list) m_list->setDataModel(nullptr);
        delete m_model;
        delete m_layout->page();
        m_layout.reset();
        zel::ccl::Recorder::reset();
        BubbleFixture::TearDown();
    }
    void showChats(const QList<ChatsPageElement>& elements) {
        m_chats = Elements::create(elements);
        m_model = new pav::DataModelAdapter<ChatsPageElement>(ChatsPageElements(m_chats));
        m_list->setDataModel(m_model);
        m_list->multiSelectHandler()->setActive(true);
    }
    void selectOnly(const QList<int>& rows) {
        m_list->clearSelection();
        for (int row : rows) m_list->select({row});
    }
    wm::rillwork::AbstractActionItem* endAction() const {
        return child<wm::rillwork::AbstractActionItem>(m_list->multiSelectHandler(), "endMultiChats");
    }
    QString toast() const {
        const auto toasts = wm::system::SystemToast::shownToasts();
        return toasts.isEmpty() ? QString() : toasts.last()->body();
    }

    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<ChatListItemContext> m_context;
    std::unique_ptr<ChatsPageLayout> m_layout;
    wm::rillwork::ListView* m_list = nullptr;
    Elements::Handle m_chats;
    pav::DataModelAdapter<ChatsPageElement>* m_model = nullptr;
};

TEST_F(ChatsPageLayoutTest, TheEmptyStateShowsExactlyWithoutChats) {
    ASSERT_NE(m_list, nullptr);
    auto* empty = child<wm::rillwork::Container>(m_layout->page(), "emptyContainer");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(m_list->isVisible());
    EXPECT_FALSE(empty->isVisible());
    m_layout->setHasChats(false);
    EXPECT_FALSE(m_list->isVisible());
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(text(m_layout->page(), "emptyLabel"), "No current chats.");
    m_layout->setHasChats(true);
    EXPECT_TRUE(m_list->isVisible());
    EXPECT_FALSE(empty->isVisible());
    auto* dropDown = child<wm::rillwork::DropDown>(m_layout->page(), "dropDown");
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->count(), 4);
    EXPECT_EQ(dropDown->at(3)->text(), "Group Chats");
    for (const char* name : {"inviteAction", "multiChatAction", "broadcastAction", "startChatAction"})
        EXPECT_NE(child(m_layout->page(), name), nullptr) << name;
}

TEST_F(ChatsPageLayoutTest, TheEndActionIsTitledByTheSelection) {
    showChats({groupChat("tuqpim://conversation/1-General"), chat("c1", false), chat("c2", false), chat("m1", true)});
    ASSERT_NE(endAction(), nullptr);
    const struct {
        QList<int> rows;
        const char* title;
        const char* status;
    } cases[] = {
        {{1}, "End Chat", "+1 Chats Selected"},
        {{1, 2}, "End Chats", "+2 Chats Selected"},
        {{0, 3}, "Leave Chats", "+2 Chats Selected"},
        {{0}, "End Discussions", "+1 Chats Selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        selectOnly(c.rows);
        EXPECT_EQ(endAction()->title(), c.title);
        EXPECT_EQ(m_list->multiSelectHandler()->status(), c.status);
        EXPECT_TRUE(endAction()->isEnabled());
    }
    m_list->clearSelection();
    EXPECT_FALSE(endAction()->isEnabled());
}

TEST_F(ChatsPageLayoutTest, EndingOneChatLeavesIt) {
    showChats({chat("c1", false), chat("c2", false)});
    selectOnly({1});
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 1);
    EXPECT_EQ(toast(), "You left the chat");
    ASSERT_EQ(zel::ccl::Recorder::instance().emitted.size(), 1u);
    EXPECT_EQ(zel::ccl::Recorder::instance().emitted[0].name, "onChatEnded");
}

TEST_F(ChatsPageLayoutTest, EndingSeveralRemovesTheChatsAndClearsTheGroupChats) {
    showChats({groupChat("tuqpim://conversation/1-General"), chat("c1", false), chat("m1", true)});
    selectOnly({0, 1, 2});
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 2) << log.lines.join("\n").toStdString();
    EXPECT_EQ(toast(), "Chats Ended");
}

TEST_F(ChatsPageLayoutTest, PathsOutsideTheListAreIgnored) {
    showChats({chat("c1", false)});
    m_list->select({0});
    m_chats->replaceAll(QList<ChatsPageElement>());
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 0);
}

TEST_F(ChatsPageLayoutTest, AMultipersonChatStartsWithThePickedContacts) {
    m_layout->handleMultiChatContactsSelected({});
    EXPECT_TRUE(m_core.requests().filter("startConference").isEmpty());
    m_layout->handleMultiChatContactsSelected({"pavpim://user/id/a", "pavpim://user/id/b", "pavpim://user/id/c"});
    EXPECT_EQ(m_core.requests().filter("startConference").size(), 1);
    ASSERT_EQ(zel::ccl::Recorder::instance().emitted.size(), 1u);
    const zel::ccl::Emitted& event = zel::ccl::Recorder::instance().emitted[0];
    EXPECT_EQ(event.name, "onMultiPersonChatStart");
    bool found = false;
    for (const zel::ccl::Key& key : event.keys)
        if (key.key == "initialContacts") found = key.value == "4";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace pavui
