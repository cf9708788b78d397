// The Updates tab on a scripted core and groups service: contact updates, group updates and
// channel posts in one feed, newest first, with their texts; close now-playing updates folded and
// expandable; the drop-down filters; taps and context menus of each kind; hiding and undoing.
#include "ContactsUiSupport.h"
#include "PlatformIcons.h"

#include "pav/ChannelManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/contacts/RecentUpdateActionHandler.h"
#include "pavui/contacts/RecentUpdatesPage.h"
#include "pavui/groups/groupUpdateOpeners.h"
#include "pavui/profile/UserUpdateListItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QDir>

#include <memory>

namespace pavui {
namespace {

using wm::rillwork::AbstractActionItem;

const char* const st_ann = "pavpim://user/pin/aa01";
const char* const st_bob = "pavpim://user/pin/bb02";
const char* const st_group = "tuqpim://group/7";
const qint64 st_now = 1781092800;

// A page that opens nothing itself: each opener records what it was asked.
class RecentUpdatesPageTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        users({user(st_ann, "Ann <3", "aa01"), user(st_bob, "Bob", "bb02")});
        auto callbacks = QSharedPointer<ProfileViewCallbacks>::create();
        callbacks->openGroupLobby = [this](SpNavigationContext, const QString& uri) { m_opened << "group " + uri; };
        callbacks->viewProfile = [this](const PageContext&, const ViewProfileParams& params) {
            m_opened << "profile " + params.userUri();
        };
        callbacks->conversationPage = ConversationPane::opener(callbacks->viewProfile);
        callbacks->openPictureComments = [this](SpNavigationContext, const PictureCommentPageParams& params) {
            QStringList uris;
            for (int i = 0; i < params.pictures().size(); ++i) uris << params.pictures().at(i).uri();
            m_opened << "pictures " + params.pictureUri() + " of " + uris.join(',');
        };
        m_page = std::make_unique<RecentUpdatesPage>(m_services, m_context, callbacks);
        FeedPageOpeners openers;
        openers.channelPostPage = [this](const PageContext&, const ChannelPostPageParams& params) -> Activity* {
            m_opened << "post " + params.channelUri + " " + params.postId;
            return nullptr;
        };
        openers.ownProfilePage = [this](const PageContext&, const OwnProfilePageParams&) -> Activity* {
            m_opened << "own profile";
            return nullptr;
        };
        m_page->setPageOpeners(openers);
        m_groupHold = m_services->groupManager()->groups();
        m_page->activate();
        ASSERT_NE(m_page->page(), nullptr);
        ASSERT_NE(m_page->listView(), nullptr);
        settle();
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_page.reset();
        m_groupHold.reset();
        m_context.reset();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        iface::testing::turnLoop();
    }

    static QString recentUpdate(const char* id, const char* userUri, const char* type, const char* newData,
                                qint64 timestamp, const char* tpaUri = "") {
        return QString(R"({"id":"%1","userUri":"%2","type":"%3","newData":"%4","oldData":"","timestamp":"%5",)"
                       R"("tpaUri":"%6"})")
            .arg(id, userUri, type, newData)
            .arg(timestamp)
            .arg(tpaUri);
    }
    void list(const char* type, const QStringList& elements) {
        deliver(QString(R"({"listAll":{"type":"%1"}})").arg(type));
        deliver(QString(R"({"listChunk":{"type":"%1","last":true,"elements":[%2]}})").arg(type, elements.join(',')));
        settle();
    }
    void listUpdates(const QStringList& elements) { list("recentUpdate", elements); }
    void listPosts(const QStringList& elements) { list("recentChannelPosts", elements); }
    static QString post(const char* id, qint64 seconds, bool read) {
        return QString(R"({"id":"%1","channelUri":"pavc:C1","timePosted":"%2","isRead":%3,"content":"Hello"})")
            .arg(id)
            .arg(seconds * 1000)
            .arg(read ? "true" : "false");
    }
    // Group 7, "Hikers", with one update of the type, in milliseconds as the service sends it.
    void listGroupUpdate(const char* type, qint64 seconds, const QString& fields = QString()) {
        m_timeline = m_services->groupManager()->groupUpdates(st_group);
        deliverToGroups(QString(R"({"listAll":{"type":"group"}})"));
        deliverToGroups(QString(R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"%1",)"
                                R"("name":"Hikers","ignoreUpdatesForThisGroup":false}]}})")
                            .arg(st_group));
        deliverToGroups(QString(R"({"listAll":{"type":"groupUpdates","id":"%1"}})").arg(st_group));
        deliverToGroups(QString(R"({"listChunk":{"type":"groupUpdates","id":"%1","last":true,"elements":[)"
                                R"({"updateId":"G1","updateType":"%2","contactName":"Cy","timestamp":"%3"%4}]}})")
                            .arg(st_group, type)
                            .arg(seconds * 1000)
                            .arg(fields));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_timeline->size() == 1; }, 5000));
        settle();
    }

    wm::rillwork::ListView* listView() const { return m_page->listView(); }
    static QString label(QObject* row, const char* name) {
        auto* label = row->findChild<wm::rillwork::Label*>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // The titles of the shown rows, in order.
    QStringList shown() const {
        QStringList out;
        for (wm::rillwork::VisualNode* node : listView()->rows()) out << label(node, "name");
        return out;
    }
    HighlightingListItem* row(const QVariantList& path) const {
        return qobject_cast<HighlightingListItem*>(listView()->rowAt(path));
    }
    QStringList menu(const QVariantList& path) const {
        HighlightingListItem* item = row(path);
        EXPECT_NE(item, nullptr);
        if (!item) return {};
        item->contextMenuHandler()->showMenu();
        settle();
        QStringList out;
        if (item->actionSetCount() == 0) return out;
        wm::rillwork::ActionSet* set = item->actionSetAt(0);
        out << "[" + set->title() + "]";
        for (int i = 0; i < set->count(); ++i) out << set->at(i)->objectName() + ":" + set->at(i)->title();
        return out;
    }
    void choose(const QVariantList& path, const char* action) {
        menu(path);
        auto* item = row(path)->actionSetAt(0)->findChild<AbstractActionItem*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
        settle();
    }
    void filter(int index) {
        m_page->page()->findChild<wm::rillwork::DropDown*>("dropDown")->setSelectedIndex(index);
        settle();
    }
    QString topActivity() const {
        wm::rillwork::Page* top = m_page->navigationContext()->navigationPane()->top();
        const auto activity = top ? top->property("PROP_ACT").value<QPointer<Activity>>() : QPointer<Activity>();
        return activity ? QString(activity->metaObject()->className()) : QString();
    }
    void finishToast(wm::system::SystemUiResult::Type result) {
        wm::system::SystemToast* toast = m_context->currentToast();
        ASSERT_NE(toast, nullptr);
        wm::system::SystemToast::finish(toast, result);
        settle();
    }
    // The kinds of the requests since the last call with their main value.
    QStringList coreRequests() {
        QStringList out;
        for (const QString& request : requests()) {
            const QJsonObject b = body(request);
            out << kind(request) + " " + (b.contains("uri") ? b["uri"].toString() : b["channelUri"].toString());
        }
        return out;
    }

    SpActivityContext m_context = SpActivityContext::create();
    std::unique_ptr<RecentUpdatesPage> m_page;
    pav::GroupManager::GroupList::Handle m_groupHold;
    pav::GroupManager::TimelineList::Handle m_timeline;
    QStringList m_opened;
};

TEST_F(RecentUpdatesPageTest, ThreeSourcesNewestFirstWithTheirTexts) {
    EXPECT_EQ(m_page->title(), "Updates");
    EXPECT_FALSE(m_page->page()->property("showEmptyContainer").toBool()) << "loading, not empty";
    EXPECT_FALSE(m_page->page()->property("unknownState").toBool());
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "Gone <fishing>", st_now - 100),
                 recentUpdate("2", st_bob, "NewContact", "", st_now - 300),
                 recentUpdate("3", st_bob, "PersonalMessage", "", st_now - 10)});
    listPosts({post("P1", st_now - 200, true)});
    listGroupUpdate("SomebodyNewJoinsTheGroup", st_now - 50);
    EXPECT_EQ(shown(), QStringList({"<html><b>Cy</b> joined group <b>Hikers</b>.</html>",
                                    "<html><b>Ann &lt;3</b> said \"Gone &lt;fishing&gt;\"</html>", "",
                                    "<html><b>Bob</b> is now a contact.</html>"}))
        << "the empty personal message is not shown; the post waits for its channel's name";
    EXPECT_FALSE(m_page->page()->property("showEmptyContainer").toBool());
    EXPECT_EQ(m_page->rowType({2}), "pav::ChannelPost");
}

// The feed fills in as its three lists come, the groups' often seconds after the core's: while one
// is on its way the page says so above the rows come so far, and says "No updates" only once all
// have come and none shows.
TEST_F(RecentUpdatesPageTest, TheFeedSaysItIsLoadingUntilEachOfItsListsHasCome) {
    auto* indicator = m_page->page()->findChild<wm::rillwork::ActivityIndicator*>("loadingIndicator");
    auto* loading = m_page->page()->findChild<wm::rillwork::Label*>("loadingLabel");
    auto* empty = m_page->page()->findChild<wm::rillwork::Label*>("emptyLabel");
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(empty, nullptr);
    const auto shownIn = [](wm::rillwork::Control* control, const char* container) {
        return control->isVisible() && qobject_cast<wm::rillwork::Control*>(control->parent())->isVisible() &&
               control->parent()->objectName() == container;
    };
    const auto says = [&] {
        QStringList said;
        if (indicator->isRunning() && shownIn(loading, "loadingContainer")) said << loading->text();
        if (shownIn(empty, "emptyContainer")) said << empty->text();
        return said;
    };
    EXPECT_EQ(says(), QStringList({"Loading updates..."}));
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "Out", st_now - 100)});
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(says(), QStringList({"Loading updates..."})) << "the groups' and the channels' are still to come";
    // Drawn above the rows come so far, the indicator with a size.
    const pav::test::PlatformIcons icons;
    wm::rillwork::Application::instance()->setScene(m_page->navigationContext()->navigationPane());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty() && QDir().mkpath(logs))
        renderer.save(logs + "/updates-loading.png");
    const QRect drawnIndicator = renderer.rectOf(indicator);
    EXPECT_GT(drawnIndicator.width(), 0);
    EXPECT_GT(drawnIndicator.height(), 0);
    EXPECT_LT(renderer.rectOf(loading).bottom(), renderer.rectOf(listView()->rowAt({0})).top());
    EXPECT_EQ(renderer.faults(), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);
    listPosts({});
    EXPECT_EQ(says(), QStringList({"Loading updates..."}));
    listGroupUpdate("SomebodyNewJoinsTheGroup", st_now - 50);
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(says(), QStringList());
    // Every list come, the filter leaving none: now it says there is none.
    filter(3);
    EXPECT_EQ(says(), QStringList({"No updates"}));
}

TEST_F(RecentUpdatesPageTest, NowPlayingUpdatesLessThanFiveMinutesApartShareARow) {
    listUpdates({recentUpdate("1", st_ann, "NowPlayingMessage", "Song 1", st_now),
                 recentUpdate("2", st_bob, "PersonalMessage", "Hi", st_now - 100),
                 recentUpdate("3", st_ann, "NowPlayingMessage", "Song 2", st_now - 299),
                 recentUpdate("4", st_ann, "NowPlayingMessage", "Song 3", st_now - 299 - 300),
                 recentUpdate("5", st_ann, "NOW_PLAYING_MESSAGE", "Song 4", st_now - 700)});
    EXPECT_EQ(shown(), QStringList({"<html><b>Ann &lt;3</b> is listening to \"Song 1\"</html>",
                                    "<html><b>Bob</b> said \"Hi\"</html>",
                                    "<html><b>Ann &lt;3</b> is listening to \"Song 3\"</html>",
                                    "<html><b>Ann &lt;3</b> is listening to \"Song 4\"</html>"}));
    const auto chevron = [&](const QVariantList& path) {
        return row(path)->findChild<wm::rillwork::Control*>("expandIconContainer");
    };
    ASSERT_NE(chevron({0}), nullptr) << "a folded row can expand";
    EXPECT_TRUE(chevron({0})->isVisible());
    EXPECT_TRUE(chevron({2}) == nullptr || !chevron({2})->isVisible()) << "a row of one";

    row({0})->onExpandCollapseTapped();
    settle();
    EXPECT_EQ(shown().mid(0, 3), QStringList({"<html><b>Ann &lt;3</b> is listening to \"Song 1\"</html>",
                                              "<html><b>Ann &lt;3</b> is listening to \"Song 2\"</html>",
                                              "<html><b>Bob</b> said \"Hi\"</html>"}));
    EXPECT_EQ(m_page->rowType({0, 0}), "pav::RecentUpdate");
    row({0})->onExpandCollapseTapped();
    settle();
    EXPECT_EQ(shown().size(), 4);
}

TEST_F(RecentUpdatesPageTest, TheDropDownFiltersByKindAndCategory) {
    categories({category(1, "Friends"), category(2, "Work")});
    setDefaultCategory(2);
    members(1, {st_bob});
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "A", st_now - 1),
                 recentUpdate("2", st_bob, "PersonalMessage", "B", st_now - 2),
                 recentUpdate("3", st_bob, "Avatar", "", st_now - 3, "tpa:chess")});
    listPosts({post("P1", st_now - 4, true)});
    listGroupUpdate("PicturePost", st_now - 5);
    auto* dropDown = m_page->page()->findChild<wm::rillwork::DropDown*>("dropDown");
    QStringList options;
    for (int i = 0; i < dropDown->count(); ++i) options << dropDown->at(i)->text();
    EXPECT_EQ(options, QStringList({"All", "PAV Contacts", "PAV Groups", "Channels", "Friends", "Contacts"}));
    EXPECT_EQ(shown().size(), 5);

    const struct {
        int option;
        QStringList kinds;
    } cases[] = {
        {1, {"pav::RecentUpdate", "pav::RecentUpdate"}},
        {2, {"pav::GroupTimelineUpdateElement"}},
        {3, {"pav::ChannelPost"}},
        {4, {"pav::RecentUpdate"}},
        {5, {}},
        {0,
         {"pav::RecentUpdate", "pav::RecentUpdate", "pav::TpaUpdate", "pav::ChannelPost",
          "pav::GroupTimelineUpdateElement"}},
    };
    for (const auto& c : cases) {
        QPointer<RecentUpdatesPage::Model> previous = m_page->model();
        filter(c.option);
        EXPECT_EQ(listView()->dataModel(), m_page->model());
        EXPECT_TRUE(previous.isNull()) << "the replaced model is freed";
        QStringList kinds;
        for (int i = 0; i < listView()->dataModel()->childCount({}); ++i) kinds << m_page->rowType({i});
        EXPECT_EQ(kinds, c.kinds) << "option " << c.option;
        EXPECT_EQ(m_page->page()->property("showEmptyContainer").toBool(), c.kinds.isEmpty()) << c.option;
    }
}

// The drop-down shows "All" from the start; a chosen category stays chosen while other categories
// come and go, and once it is gone the drop-down and the feed are "All" again.
TEST_F(RecentUpdatesPageTest, TheDropDownAlwaysShowsTheFilterItApplies) {
    categories({category(5, "Friends")});
    members(5, {st_bob});
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "A", st_now - 1),
                 recentUpdate("2", st_bob, "PersonalMessage", "B", st_now - 2)});
    auto* dropDown = m_page->page()->findChild<wm::rillwork::DropDown*>("dropDown");
    const auto chosen = [dropDown] {
        return dropDown->selectedOption() ? dropDown->selectedOption()->text() : QStringLiteral("(no value)");
    };
    const QStringList bobs({"<html><b>Bob</b> said \"B\"</html>"});
    EXPECT_EQ(chosen(), "All");
    EXPECT_EQ(shown().size(), 2);
    filter(4);
    EXPECT_EQ(chosen(), "Friends");
    EXPECT_EQ(shown(), bobs);
    categories({category(5, "Friends"), category(3, "Clients")});
    settle();
    EXPECT_EQ(chosen(), "Friends") << "a new category comes before it";
    EXPECT_EQ(shown(), bobs);
    categories({category(3, "Clients")});
    settle();
    EXPECT_EQ(chosen(), "All");
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(RecentUpdatesPageTest, AChosenCategoryFollowsItsMembers) {
    categories({category(1, "Friends")});
    members(1, {});
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "A", st_now - 1),
                 recentUpdate("2", st_bob, "PersonalMessage", "B", st_now - 2)});
    filter(4);
    EXPECT_EQ(shown(), QStringList());
    members(1, {st_bob});
    settle();
    EXPECT_EQ(shown(), QStringList({"<html><b>Bob</b> said \"B\"</html>"}));
    members(1, {st_bob, st_ann});
    settle();
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(RecentUpdatesPageTest, TapsOpenTheChatOrThePostAndOutOfRangeRowsAreIgnored) {
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "A", st_now - 1)});
    listPosts({post("P1", st_now - 4, false), post("P2", st_now - 5, true)});
    requests();

    listView()->trigger({7});
    listView()->trigger({0, 3});
    listView()->trigger({});
    settle();
    EXPECT_EQ(topActivity(), "") << "nothing opens for rows the model does not have";

    listView()->trigger({1});
    settle();
    EXPECT_EQ(coreRequests(), QStringList({"channelMarkPostsAsRead pavc:C1"}));
    listView()->trigger({2});
    settle();
    EXPECT_EQ(coreRequests(), QStringList()) << "a read post is not marked again";
    EXPECT_EQ(m_opened, QStringList({"post pavc:C1 P1", "post pavc:C1 P2"}));

    listView()->setProperty("innerTap", true);
    listView()->trigger({0});
    settle();
    EXPECT_FALSE(listView()->property("innerTap").toBool());
    EXPECT_EQ(topActivity(), "") << "the tap went to the row's label";
    listView()->trigger({0});
    settle();
    EXPECT_EQ(topActivity(), "pavui::ConversationPane");
}

TEST_F(RecentUpdatesPageTest, AContactRowsMenuHidesItsUpdatesAndUndoShowsThem) {
    listUpdates({recentUpdate("1", st_ann, "PersonalMessage", "A", st_now - 1),
                 recentUpdate("2", st_bob, "PersonalMessage", "B", st_now - 2)});
    requests();
    EXPECT_EQ(menu({0}), QStringList({"[Ann <3]", "openChatAction:Open Chat", "viewProfileAction:View PAV Profile",
                                      "hideUpdatesAction:Hide Updates"}));
    choose({0}, "viewProfileAction");
    EXPECT_EQ(m_opened, QStringList({QString("profile ") + st_ann}));

    choose({0}, "hideUpdatesAction");
    EXPECT_EQ(m_context->currentToast()->body(), "Updates hidden for Ann <3");
    EXPECT_EQ(m_context->currentToast()->button()->label(), "Undo");
    const QStringList hide = requests();
    ASSERT_EQ(hide.size(), 1);
    // The row is reused for Bob's update before the toast ends: Undo still brings back Ann's.
    changeUser(QJsonObject{
        {"uri", st_ann}, {"displayName", "Ann <3"}, {"pins", QJsonArray{"aa01"}}, {"blockRecentUpdates", true}});
    settle();
    EXPECT_EQ(shown(), QStringList({"<html><b>Bob</b> said \"B\"</html>"}));
    finishToast(wm::system::SystemUiResult::ButtonSelection);
    const QStringList undo = requests();
    ASSERT_EQ(undo.size(), 1);
    EXPECT_TRUE(undo[0].contains(st_ann)) << undo[0].toStdString();
    EXPECT_NE(undo[0], hide[0]);

    choose({0}, "hideUpdatesAction");
    requests();
    finishToast(wm::system::SystemUiResult::None);
    EXPECT_EQ(requests(), QStringList()) << "a toast that passes keeps them hidden";
}

TEST_F(RecentUpdatesPageTest, AGroupRowsMenuOpensTheGroupAndHidesItsUpdates) {
    listGroupUpdate("SomebodyNewJoinsTheGroup", st_now - 5);
    groupRequests();
    EXPECT_EQ(menu({0}),
              QStringList({"[Hikers]", "openGroupAction:Open Group", "ignoreUpdateAction:Hide Updates for Hikers"}));
    EXPECT_EQ(row({0})->actionSetAt(0)->subtitle(), "<html><b>Cy</b> joined group <b>Hikers</b>.</html>");
    choose({0}, "openGroupAction");
    EXPECT_EQ(m_opened, QStringList({QString("group ") + st_group}));

    choose({0}, "ignoreUpdateAction");
    EXPECT_EQ(m_context->currentToast()->body(), "Updates hidden for Hikers");
    finishToast(wm::system::SystemUiResult::ButtonSelection);
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(body(sent[0])["elements"].toArray()[0].toObject()["ignoreUpdatesForThisGroup"].toBool());
    EXPECT_FALSE(body(sent[1])["elements"].toArray()[0].toObject()["ignoreUpdatesForThisGroup"].toBool());
}

TEST_F(RecentUpdatesPageTest, AnApplicationsLabelIsLiveOnlyWhenTheStoreKnowsIt) {
    listUpdates({recentUpdate("1", st_ann, "Avatar", "", st_now - 1, "tpa:chess"),
                 recentUpdate("2", st_bob, "Avatar", "", st_now - 2, "tpa:dice")});
    list("tpa", {R"({"uri":"tpa:chess","appName":"Chess","bazaarlyId":"77"})",
                 R"({"uri":"tpa:dice","appName":"Dice","bazaarlyId":""})"});
    EXPECT_EQ(label(row({0}), "tpaText"), "Chess");
    EXPECT_EQ(label(row({1}), "tpaText"), "Dice");
    requests();

    row({1})->onBottomRightTextTapped(nullptr);
    settle();
    EXPECT_EQ(requests(), QStringList()) << "a grey label is inert";
    EXPECT_FALSE(listView()->property("innerTap").toBool());

    row({0})->onBottomRightTextTapped(nullptr);
    listView()->trigger({0});
    settle();
    EXPECT_EQ(coreRequests(), QStringList({"tagClicked "}));
    EXPECT_EQ(topActivity(), "") << "the label took the tap";
    listView()->trigger({0});
    settle();
    EXPECT_EQ(topActivity(), "pavui::ConversationPane");
}

TEST_F(RecentUpdatesPageTest, AProfileTimelineRowShowsTheUpdateAndOneLiveApplicationLabel) {
    UserUpdateListItemManager provider(m_services, m_page->navigationContext(), m_context,
                                       QSharedPointer<ProfileViewCallbacks>::create());
    std::unique_ptr<wm::rillwork::VisualNode> node(provider.createItem(nullptr, "pav::RecentUpdate"));
    auto* item = qobject_cast<UserUpdateListItem*>(node.get());
    ASSERT_NE(item, nullptr);
    pav::RecentUpdate update;
    update.editFields().userUri = st_bob;
    update.editFields().type = "NOW_PLAYING_MESSAGE";
    update.editFields().newData = "Song <1>";
    update.editFields().timestamp = st_now;
    update.editFields().tpaUri = "tpa:chess";
    provider.updateItem(nullptr, item, "pav::RecentUpdate", {0}, pav::variantOf(toUpdatesElement(update)));
    settle();
    list("tpa", {R"({"uri":"tpa:chess","appName":"Chess","bazaarlyId":"77"})"});
    EXPECT_EQ(item->root()->property("updateText").toString(),
              "<html><b>Bob</b> is listening to \"Song &lt;1&gt;\"</html>");
    EXPECT_FALSE(item->root()->property("timeText").toString().isEmpty());
    auto* tpa = item->root()->findChild<wm::rillwork::Label*>("tpaText");
    ASSERT_NE(tpa, nullptr);
    EXPECT_TRUE(tpa->isVisible());
    EXPECT_EQ(tpa->text(), " Chess ");

    // Computed again and again: still one tap handler, one tag per tap.
    for (int i = 0; i < 3; ++i) {
        update.editFields().newData = QString("Song %1").arg(i);
        provider.updateItem(nullptr, item, "pav::RecentUpdate", {0}, pav::variantOf(toUpdatesElement(update)));
        settle();
    }
    requests();
    ASSERT_EQ(tpa->gestureHandlerCount(), 1);
    qobject_cast<wm::rillwork::TapHandler*>(tpa->gestureHandlerAt(0))->tap();
    settle();
    EXPECT_EQ(coreRequests(), QStringList({"tagClicked "}));
}

TEST_F(RecentUpdatesPageTest, ATappedGroupUpdateOpensWhatItIsAbout) {
    const QString pictures = QString(R"({"listAll":{"type":"groupPicture","id":"%1"}})").arg(st_group);
    const QString twoPictures = QString(R"({"listChunk":{"type":"groupPicture","id":"%1","last":true,"elements":[)"
                                        R"({"uri":"P9","timestamp":"9","picturePathFullsize":"/p/9.jpg"},)"
                                        R"({"uri":"P10","timestamp":"10","picturePathFullsize":"/p/10.jpg"}]}})")
                                    .arg(st_group);
    const QString noLists =
        QString(R"({"listAll":{"type":"groupList","id":"%1"}})").arg(st_group) +
        QString(R"(|{"listChunk":{"type":"groupList","id":"%1","last":true,"elements":[]}})").arg(st_group);
    const struct {
        const char* type;
        const char* fields;
        QString answer;
        const char* opened;
        const char* toast;
    } cases[] = {
        // Timestamps are compared as numbers: "10" is the newer.
        {"PicturePost", R"(,"pictureUri":"P9")", pictures + "|" + twoPictures, "pictures P9 of P10,P9", ""},
        {"PictureCaptionChange", R"(,"pictureUri":"Gone")", pictures + "|" + twoPictures, "",
         "The picture was deleted"},
        {"ListCommentPost", R"(,"groupListUri":"L1")", noLists, "", "The list was deleted"},
        {"CalendarEventNew", "", "", "", ""},
        {"Mystery", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_opened.clear();
        m_context.reset(new ActivityContext);
        m_page = std::make_unique<RecentUpdatesPage>(m_services, m_context, m_page->callbacks());
        // Only the group updates' openers: no other page opens.
        FeedPageOpeners groupOpeners;
        groupOpeners.groupListUpdate = openGroupListUpdate;
        groupOpeners.groupEventUpdate = openGroupEventUpdate;
        m_page->setPageOpeners(groupOpeners);
        m_page->activate();
        listGroupUpdate(c.type, st_now, c.fields);
        listView()->trigger({0});
        settle();
        if (!c.answer.isEmpty())
            for (const QString& frame : c.answer.split('|')) deliverToGroups(frame);
        settle();
        EXPECT_EQ(m_opened.join(' '), c.opened);
        wm::system::SystemToast* toast = m_context->currentToast();
        EXPECT_EQ(toast ? toast->body() : QString(), c.toast);
    }

    // The user's own joining opens the own profile.
    const auto globals = m_services->groupManager()->groupGlobalsManager();
    globals->selfUri();
    deliverToGroups(
        R"({"listAdd":{"type":"global","elements":[{"name":"selfUri","value":{"uri":"tuqpim://groupContact/ME"}}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return globals->selfUri() == "tuqpim://groupContact/ME"; }, 5000));
    m_opened.clear();
    m_page = std::make_unique<RecentUpdatesPage>(m_services, m_context, m_page->callbacks());
    FeedPageOpeners own;
    own.ownProfilePage = [this](const PageContext&, const OwnProfilePageParams&) -> Activity* {
        m_opened << "own profile";
        return nullptr;
    };
    m_page->setPageOpeners(own);
    m_page->activate();
    listGroupUpdate("SomebodyNewJoinsTheGroup", st_now, R"(,"contactUri":"tuqpim://groupContact/ME")");
    listView()->trigger({0});
    settle();
    EXPECT_EQ(m_opened, QStringList({"own profile"}));
}

}  // namespace
}  // namespace pavui
