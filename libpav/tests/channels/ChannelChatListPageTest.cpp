// The owner's chat list of one channel over a scripted core and a manual clock: the active and
// inactive sections by the age of the last message, re-sorted when a chat crosses the age, the
// rows' titles, opening a chat, and the page's texts and actions.
#include "ChannelPagesSupport.h"
#include "ManualScheduler.h"
#include "NavigationSupport.h"

#include "pav/ConversationManager.h"
#include "pavui/ChannelChatListItem.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelChatListPage.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChatAgeClock.h"
#include "pavui/channels/channelControls.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>

namespace pavui {
namespace {

using wm::rillwork::NavigationPane;

const QString st_channel = "pavpim://channel/ex/C0FFEE12";
const qint64 st_now = 1700000000;
const qint64 st_limit = ChatAgeClock::st_activeSeconds;

class ChannelChatListPageTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        m_clock->nowMs = st_now * 1000;
        m_navigationPane->push(m_root);
        m_callbacks->createChatListItemContext = [this](const PageContext& context) {
            return new ChatListItemContext(PageContext{context.navigation, m_activity, m_services}, {});
        };
    }
    void TearDown() override {
        delete m_chats.data();
        m_navigationPane.reset();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject channelRecord(bool owner) {
        return {{"uri", st_channel},         {"pin", "C0FFEE12"},      {"displayName", "Bakery <b>news</b>"},
                {"isOwner", owner},          {"isSubscriber", !owner}, {"description", "Fresh bread"},
                {"additionalInfo", "Daily"}, {"status", "Created"}};
    }
    static QJsonObject chat(const QString& name, qint64 timestamp, const QString& channel = st_channel) {
        return {{"conversationUri", "pavpim://conversation/" + name},
                {"participants", QJsonArray{"", "pavpim://user/id/" + name}},
                {"isChannel", true},
                {"isChannelOwner", true},
                {"channelUri", channel},
                {"numMessages", "0"},
                {"messageTimestamp", QString::number(timestamp)}};
    }
    void chats(const QList<QJsonObject>& records) {
        m_services->pavServices()->conversationManager()->conversations();
        QJsonArray elements;
        for (const QJsonObject& r : records) elements.append(r);
        deliver(R"({"listAll":{"type":"conversation"}})");
        deliver(R"({"listChunk":{"type":"conversation","last":true,"elements":)" + compact(elements) + "}}");
        iface::testing::turnLoop();
    }
    // One chat's record changed by the core.
    void changeChat(const QJsonObject& record) {
        deliver(R"({"listChange":{"type":"conversation","elements":[)" + compact(record) + "]}}");
        iface::testing::turnLoop();
    }
    // The clock jumps to the time and the pending re-check runs.
    void jumpTo(qint64 seconds) {
        ASSERT_TRUE(m_clock->running);
        m_clock->nowMs = seconds * 1000;
        m_clock->delay = 0;
        m_clock->fire();
    }
    void open(bool owner = true, const QJsonObject& record = {}) {
        const QJsonObject shown = record.isEmpty() ? channelRecord(owner) : record;
        knownChannel(shown);
        changeChannel(shown);
        m_callbacks->conversationPage = ConversationPane::opener(OpenProfileCallback());
        m_chats = new ChannelChatListPage(st_channel, PageContext{m_navigation, m_activity, m_services}, m_callbacks,
                                          m_clock);
        m_navigation->push(m_chats, true);
        iface::testing::turnLoop();
    }
    wm::rillwork::ListView* list() const { return m_chats->page()->findChild<wm::rillwork::ListView*>("chatListView"); }
    // Headers and rows as shown: "[title]" for a header, the chat's URI tail for a row.
    QStringList shown() const {
        QStringList out;
        for (wm::rillwork::VisualNode* row : list()->rows()) {
            if (auto* header = qobject_cast<wm::rillwork::Header*>(row)) {
                out << "[" + header->title() + "]";
            } else if (auto* item = row->findChild<ChannelChatListItem*>()) {
                out << item->conversation().conversationUri().section('/', -1);
            }
        }
        return out;
    }
    bool shows(const QStringList& expected) {
        return QTest::qWaitFor([&] { return shown() == expected; }, 5000);
    }

    NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<NavigationPane> m_navigationPane{new NavigationPane};
    wm::rillwork::Page* m_root = new wm::rillwork::Page;
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<NavigationCallbacks> m_callbacks{new NavigationCallbacks};
    QSharedPointer<pavtest::ManualScheduler> m_clock{new pavtest::ManualScheduler};
    QPointer<ChannelChatListPage> m_chats;
};

TEST_F(ChannelChatListPageTest, ChatsSplitAtThreeDaysEitherWayAndMoveWhenTheAgePasses) {
    chats({chat("now", st_now), chat("edge", st_now - st_limit), chat("old", st_now - st_limit - 1),
           chat("future", st_now + st_limit + 1), chat("elsewhere", st_now, "pavpim://channel/ex/OTHER")});
    open();
    ASSERT_TRUE(shows({"[Active]", "now", "edge", "[Inactive]", "old", "future"})) << shown().join(' ').toStdString();
    EXPECT_FALSE(m_chats->page()->findChild<wm::rillwork::Control*>("noContentLabel")->isVisible());

    ASSERT_TRUE(m_clock->running);
    m_clock->fire();
    EXPECT_EQ(m_clock->nowMs, (st_now + 1) * 1000) << "the next change is one second on";
    ASSERT_TRUE(shows({"[Active]", "now", "future", "[Inactive]", "edge", "old"})) << shown().join(' ').toStdString();

    m_clock->nowMs = (st_now + 3 * st_limit) * 1000;
    m_clock->delay = 0;
    m_clock->running = true;
    m_clock->fire();
    ASSERT_TRUE(shows({"[Inactive]", "now", "edge", "old", "future"})) << "an empty section has no header";
}

TEST_F(ChannelChatListPageTest, ASectionWhoseChatsAllMoveLosesItsHeaderAndGetsItBackWithItsFirstChat) {
    chats({chat("a", st_now), chat("b", st_now - 1)});
    open();
    ASSERT_TRUE(shows({"[Active]", "a", "b"})) << shown().join(' ').toStdString();

    const qint64 later = st_now + st_limit + 5;
    jumpTo(later);
    ASSERT_TRUE(shows({"[Inactive]", "a", "b"})) << shown().join(' ').toStdString();

    changeChat(chat("b", later));
    ASSERT_TRUE(shows({"[Active]", "b", "[Inactive]", "a"})) << shown().join(' ').toStdString();

    changeChat(chat("a", later));
    ASSERT_TRUE(shows({"[Active]", "a", "b"})) << shown().join(' ').toStdString();

    jumpTo(later + st_limit + 1);
    ASSERT_TRUE(shows({"[Inactive]", "a", "b"})) << shown().join(' ').toStdString();
    changeChat(chat("a", later + st_limit + 1));
    ASSERT_TRUE(shows({"[Active]", "a", "[Inactive]", "b"})) << shown().join(' ').toStdString();
}

TEST_F(ChannelChatListPageTest, TappingTheSecondInactiveChatOpensIt) {
    users({user("pavpim://user/id/old2", "Ann", "2a3b4c5d")});
    chats({chat("now", st_now), chat("old1", st_now - 2 * st_limit), chat("old2", st_now - 3 * st_limit)});
    open();
    ASSERT_TRUE(shows({"[Active]", "now", "[Inactive]", "old1", "old2"}));
    auto* row = qobject_cast<HighlightingListItem*>(list()->rowAt({1, 1}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return row->findChild<wm::rillwork::Label*>("name") &&
                   row->findChild<wm::rillwork::Label*>("name")->text() == "Bakery <b>news</b> : Ann";
        },
        5000));
    list()->trigger({1, 1});
    auto* pane = m_navigationPane->top()->findChild<ConversationPane*>();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->conversationUri(), "pavpim://conversation/old2");
    m_navigation->performPop(pane);
    list()->trigger({5, 0});
    list()->trigger({0});
    EXPECT_EQ(m_navigationPane->top(), m_chats->page()) << "headers and rows past the end open nothing";
}

TEST_F(ChannelChatListPageTest, ThePageShowsTheChannelAsTextAndOffersDeleteOrLeave) {
    for (const bool owner : {true, false}) {
        chats({});
        open(owner);
        wm::rillwork::Page* page = m_chats->page();
        EXPECT_EQ(page->property("channelName").toString(), "Bakery <b>news</b>");
        EXPECT_EQ(page->findChild<wm::rillwork::Label*>("channelNameLabel")->textFormat(),
                  wm::rillwork::TextFormat::Plain);
        EXPECT_EQ(page->property("channelDescription").toString(), "Fresh bread");
        EXPECT_EQ(page->property("channelInfo").toString(), "Daily");
        EXPECT_TRUE(page->findChild<wm::rillwork::Control*>("noContentLabel")->isVisible());
        auto* remove = page->findChild<wm::rillwork::AbstractActionItem*>("deleteChannelAction");
        // A made channel stays: its owner's Delete has a test of its own.
        EXPECT_EQ(remove != nullptr, !owner);
        if (remove) {
            EXPECT_EQ(remove->title(), "Leave Channel");
        }
        EXPECT_EQ(page->findChild<wm::rillwork::AbstractActionItem*>("viewProfileAction")->title(),
                  owner ? "Settings" : "View Profile")
            << "what it opens";
        const QString empty = page->findChild<wm::rillwork::Label*>("noContentLabel")->text();
        EXPECT_TRUE(empty.startsWith("No chats yet.")) << empty.toStdString();
        EXPECT_TRUE(page->findChild<ChannelProfileBanner*>());
        page->findChild<wm::rillwork::AbstractActionItem*>("viewProfileAction")->trigger();
        Activity* opened = owner ? static_cast<Activity*>(m_navigationPane->top()->findChild<ChannelSettingsPage*>())
                                 : m_navigationPane->top()->findChild<ChannelProfilePage*>();
        ASSERT_TRUE(opened) << "the owner's settings or the follower's profile";
        m_navigation->performPop(opened);
        if (owner) {
            // The owner's Delete has a test of its own.
            m_navigation->performPop(m_chats);
            continue;
        }
        requests();
        remove->trigger();
        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
        EXPECT_EQ(kind(sent[0]), "channelUnsubscribe");
        EXPECT_EQ(m_navigationPane->top(), m_root) << "the page closes";
    }
}

// A long description shows its first lines in the head, which scrolls with the chats, and reads
// whole once asked.
TEST_F(ChannelChatListPageTest, ALongDescriptionFoldsInTheHeadOfTheChats) {
    QJsonObject record = channelRecord(true);
    record["description"] = QString("Fresh bread. ").repeated(400);
    chats({});
    open(true, record);
    wm::rillwork::Page* page = m_chats->page();
    auto* head = page->findChild<wm::rillwork::Container*>("leadingVisualContainer");
    EXPECT_EQ(list()->leadingVisual(), head);
    auto* shown = page->findChild<wm::rillwork::Label*>("channelDescriptionLabel");
    auto* more = page->findChild<wm::rillwork::Label*>("channelDescriptionMore");
    ASSERT_TRUE(shown && more);
    EXPECT_EQ(shown->text(), channelPage::descriptionStart(record["description"].toString()));
    EXPECT_EQ(more->text(), "Read more");
    wm::rillwork::Application::instance()->setScene(m_navigationPane.get());
    wm::rillwork::SceneRenderer renderer;
    const QImage drawn = renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty())
        drawn.save(logs + "/channel-chats-long-description.png");
    EXPECT_EQ(renderer.faults().filter("channelDescription"), QStringList());
    EXPECT_EQ(renderer.faults().filter("noContentLabel"), QStringList());
    EXPECT_LT(renderer.rectOf(page->findChild<wm::rillwork::Control*>("noContentLabel")).bottom(), 1280 / 2)
        << "what the list holds comes under the description's start";
    wm::rillwork::Application::instance()->setScene(nullptr);
    page->setProperty("descriptionWhole", true);
    EXPECT_EQ(shown->text(), record["description"].toString());
    EXPECT_EQ(more->text(), "Show less");
}

// The service keeps a channel once made: the owner's page offers no Delete for it, nor for one still
// being made; for one whose creation failed, Delete removes it.
TEST_F(ChannelChatListPageTest, TheOwnerDeletesOnlyAFailedChannel) {
    chats({});
    for (const char* status : {"Created", "Pending"}) {
        QJsonObject made = channelRecord(true);
        made["status"] = status;
        open(true, made);
        wm::rillwork::Page* page = m_chats->page();
        EXPECT_EQ(offered(page), QStringList({"Settings", "Invite to Channel"})) << status;
        EXPECT_FALSE(page->findChild<wm::rillwork::AbstractActionItem*>("deleteChannelAction"))
            << status << ": nothing of it shows";
        m_navigation->performPop(m_chats);
        pavtest::turnAndDelete();
    }

    QJsonObject failed = channelRecord(true);
    failed["status"] = "Failed";
    open(true, failed);
    requests();
    auto* remove = m_chats->page()->findChild<wm::rillwork::AbstractActionItem*>("deleteChannelAction");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->title(), "Delete");
    remove->trigger();
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
    EXPECT_EQ(m_navigationPane->top(), m_root) << "the page closes";
}

TEST_F(ChannelChatListPageTest, AnUnnamedChannelShowsItsPinNeverItsUri) {
    users({user("pavpim://user/id/now", "Ann", "2a3b4c5d")});
    chats({chat("now", st_now)});
    QJsonObject unnamed = channelRecord(true);
    unnamed["displayName"] = "";
    open(true, unnamed);
    ASSERT_TRUE(shows({"[Active]", "now"}));
    EXPECT_EQ(m_chats->page()->property("channelName").toString(), "C0FFEE12");
    auto* banner = m_chats->page()->findChild<ChannelProfileBanner*>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->findChild<wm::rillwork::Label*>("name")->text(), "C0FFEE12");
    auto* row = qobject_cast<HighlightingListItem*>(list()->rowAt({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* name = row->findChild<wm::rillwork::Label*>("name");
            return name && name->text() == "C0FFEE12 : Ann";
        },
        5000));
}

}  // namespace
}  // namespace pavui
