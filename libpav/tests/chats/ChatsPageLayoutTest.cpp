// The chats page's layout over a scripted core: the empty state against the list, the end action's
// title by the selection in multi-select mode, the question before the selected chats end, their
// ending with its toast and usage event, and the start of a multi-person chat from picked contacts.
#include "BubbleFixture.h"
#include "iface/WritableList.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/chats/ChatsPageLayout.h"
#include "pavui/chats/chatsList.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>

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
        // The counted texts read in English, as the application shows them.
        ASSERT_TRUE(m_english.load(QStringLiteral(PAV_TRANSLATIONS_DIR "/pav_en_US.qm")));
        QCoreApplication::installTranslator(&m_english);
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
        QCoreApplication::removeTranslator(&m_english);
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
    // The question the end action asked; null when none is open.
    static wm::system::SystemDialog* question() {
        const auto open = wm::system::SystemDialog::shownDialogs();
        return open.size() == 1 ? open.first() : nullptr;
    }
    // Answers it and lets the answer and its requests go.
    void answer(wm::system::SystemDialog* dialog, bool confirm) {
        wm::system::SystemDialog::finish(dialog, confirm ? wm::system::SystemUiResult::ConfirmButtonSelection
                                                         : wm::system::SystemUiResult::CancelButtonSelection);
        iface::testing::turnLoop();
        m_core.serve();
    }
    QString toast() const {
        const auto toasts = wm::system::SystemToast::shownToasts();
        return toasts.isEmpty() ? QString() : toasts.last()->body();
    }

    QTranslator m_english;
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
        {{1}, "End Chat", "+1 Chat Selected"},
        {{1, 2}, "End Chats", "+2 Chats Selected"},
        {{0, 3}, "Leave Chats", "+2 Chats Selected"},
        {{0}, "End Discussions", "+1 Chat Selected"},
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

TEST_F(ChatsPageLayoutTest, EndingOneChatAsksAsItsPaneDoesThenLeavesIt) {
    showChats({chat("c1", false), chat("c2", false)});
    selectOnly({1});
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    wm::system::SystemDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title(), "End chat?");
    EXPECT_EQ(asked->body(), "If you end the chat, all messages will be deleted.");
    EXPECT_EQ(asked->confirmButton()->label(), "End Chat");
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 0) << "nothing goes before the answer";
    answer(asked, true);
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 1);
    EXPECT_EQ(toast(), "") << "not while the list still lists it";
    m_chats->replaceAll({chat("c1", false)});
    iface::testing::turnLoop();
    EXPECT_EQ(toast(), "You left the chat");
    ASSERT_EQ(zel::ccl::Recorder::instance().emitted.size(), 1u);
    EXPECT_EQ(zel::ccl::Recorder::instance().emitted[0].name, "onChatEnded");
    EXPECT_FALSE(m_list->multiSelectHandler()->isActive()) << "the chosen chat is gone, so is the choosing";
    EXPECT_TRUE(m_list->selectionList().isEmpty());
}

TEST_F(ChatsPageLayoutTest, EndingSeveralAsksWithTheirCountThenRemovesTheChatsAndClearsTheGroupChats) {
    showChats({groupChat("tuqpim://conversation/1-General"), chat("c1", false), chat("m1", true)});
    selectOnly({0, 1, 2});
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    wm::system::SystemDialog* asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title(), "End 3 chats?");
    EXPECT_EQ(asked->body(), "All messages of the 3 selected chats will be deleted.");
    EXPECT_EQ(asked->confirmButton()->label(), "End Chats");
    EXPECT_EQ(asked->cancelButton()->label(), "Cancel");
    answer(asked, false);
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 0) << "Cancel keeps them";
    EXPECT_EQ(log.count("groupConversationClear"), 0);
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(m_list->multiSelectHandler()->isActive()) << "still choosing, the selection kept";
    EXPECT_EQ(m_list->selectionList().size(), 3);

    emit endAction()->triggered();
    m_core.serve();
    ASSERT_NE(question(), nullptr);
    answer(question(), true);
    EXPECT_EQ(log.count("Outgoing JSON (pav): requestListRemove"), 2) << log.lines.join("\n").toStdString();
    EXPECT_EQ(log.count("groupConversationClear"), 1) << log.lines.join("\n").toStdString();
    // Told once the list no longer lists any of them: the group's chat, cleared, goes last.
    EXPECT_EQ(toast(), "");
    m_chats->replaceAll({groupChat("tuqpim://conversation/1-General")});
    iface::testing::turnLoop();
    EXPECT_EQ(toast(), "");
    m_chats->replaceAll({});
    iface::testing::turnLoop();
    EXPECT_EQ(toast(), "Chats Ended");
}

// The chats the core lists end once it removed them and the list dropped them; a removal it did not
// carry out is never told ended, though the list drops the chats later.
TEST_F(ChatsPageLayoutTest, EndedChatsAreToldOnceTheCoreRemovedThemAndTheListDroppedThem) {
    const QStringList uris = {"pavpim://conversation/c1", "pavpim://conversation/c2"};
    for (const QString& uri : uris)
        m_core.put("conversation", {{"conversationUri", uri}, {"participants", QJsonArray{"", "pavpim://user/id/a"}}});
    pav::ConversationManager& conversations = *m_services->pavServices()->conversationManager();
    conversations.conversations();
    ASSERT_TRUE(m_core.waitFor([&] { return conversations.conversationPresence(uris[1]) == 0; }));
    for (bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "removed");
        pavtest::finishShownToasts();
        m_list->setDataModel(nullptr);
        delete m_model;
        showChats({chat(uris[0], false), chat(uris[1], false)});
        selectOnly({0, 1});
        emit endAction()->triggered();
        m_core.serve();
        ASSERT_NE(question(), nullptr);
        answer(question(), true);
        if (refused) {
            ASSERT_TRUE(m_core.deliverRaw(R"({"requestError":{"request":"requestListRemove","error":"StorageFull"}})"));
        } else {
            for (const QString& uri : uris) m_core.remove("conversation", {{"conversationUri", uri}});
        }
        m_core.serve();
        EXPECT_EQ(toast(), "") << "the list still lists them";
        m_chats->replaceAll({});
        iface::testing::turnLoop();
        EXPECT_EQ(toast(), refused ? "" : "Chats Ended");
    }
}

// The question names what the end action names, with the count of the selection.
TEST_F(ChatsPageLayoutTest, TheQuestionReadsAsTheEndAction) {
    showChats({groupChat("tuqpim://conversation/1-General"), groupChat("tuqpim://conversation/2-Plans"),
               chat("m1", true), chat("m2", true)});
    const struct {
        QList<int> rows;
        const char* title;
        const char* body;
        const char* confirm;
    } cases[] = {
        {{2, 3}, "Leave 2 chats?", "All messages of the 2 selected chats will be deleted.", "Leave Chats"},
        {{0, 1}, "End 2 discussions?", "All messages of the 2 discussions will be deleted.", "End Discussions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        selectOnly(c.rows);
        emit endAction()->triggered();
        wm::system::SystemDialog* asked = question();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->title(), c.title);
        EXPECT_EQ(asked->body(), c.body);
        EXPECT_EQ(asked->confirmButton()->label(), c.confirm);
        answer(asked, false);
    }
}

TEST_F(ChatsPageLayoutTest, PathsOutsideTheListAreIgnored) {
    showChats({chat("c1", false)});
    m_list->select({0});
    m_chats->replaceAll(QList<ChatsPageElement>());
    m_core.serve();
    iface::testing::LogCapture log;
    emit endAction()->triggered();
    m_core.serve();
    EXPECT_EQ(question(), nullptr) << "nothing to ask about";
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

// The status line choosing shows above the bar takes the bottom of the list's view: a row chosen at
// the list's end stays drawn above it, and a row chosen in view elsewhere leaves the list where it is.
TEST_F(ChatsPageLayoutTest, ARowChosenAtTheEndStaysInSightAboveTheStatusLine) {
    QList<ChatsPageElement> many;
    for (int i = 0; i < 20; ++i) many << chat(QString("pavpim://conversation/c%1").arg(i), false);
    showChats(many);
    m_list->multiSelectHandler()->setActive(false);
    m_layout->setHasChats(true);
    auto* app = wm::rillwork::Application::instance();
    app->setScene(m_layout->page());
    wm::rillwork::SceneRenderer renderer;
    m_list->scrollToPosition(wm::rillwork::ScrollPosition::End, wm::rillwork::ScrollAnimation::None);
    renderer.render();
    const QRect list = renderer.rectOf(m_list);
    const int rowHeight = renderer.rectOf(m_list->rowAt({19})).height();
    ASSERT_GT(rowHeight, 0);
    // Where a finger's swipe to the end leaves it: the last row at the bottom of the view.
    m_list->scrollToItemTop({19}, list.height() - rowHeight);

    // Select More on the last row.
    m_list->multiSelectHandler()->setActive(true);
    m_list->select({19});
    renderer.render();
    // A picture to look at beside the test's kept logs.
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty() && QDir().mkpath(logs))
        renderer.save(logs + "/chats-chosen-at-end.png");
    const QRect shown = renderer.rectOf(m_list);
    const QRect chosen = renderer.rectOf(m_list->rowAt({19}));
    EXPECT_LT(shown.bottom(), list.bottom()) << "the status line took the view's bottom";
    EXPECT_FALSE(chosen.isNull());
    EXPECT_TRUE(shown.contains(chosen)) << "row " << chosen.top() << ".." << chosen.bottom() << ", view " << shown.top()
                                        << ".." << shown.bottom();
    // Its rows are the list's own, blank without the chats page's provider.
    EXPECT_EQ(renderer.faults().filter(QRegularExpression("^(?!blank row: )")), QStringList());

    // Another row, in view: the list stays where it is.
    const QVariant before = m_list->lastScrollTarget();
    m_list->select({17});
    EXPECT_EQ(m_list->lastScrollTarget(), before);
    app->setScene(nullptr);
}

}  // namespace
}  // namespace pavui
