// The group lobby over the whole services bundle, the groups service played by a scripted PPS
// daemon: its four tiles, what the chats tile opens, the events tile's choice and timer, the
// invite action's rights, each tile's new-content mark and the close after a delete.
#include "GroupListsSupport.h"
#include "pav/GroupEvent.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/groups/ConfirmGroupDeleteDialog.h"
#include "pavui/groups/GroupLobbyPane.h"
#include "pavui/groups/GroupSettingsPane.h"
#include "pavui/invitations/GroupComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;

const QString generalUri = "tuqpim://conversation/1-General";
const QString plansUri = "tuqpim://conversation/1-Plans";

qint64 utc(const char* text) { return QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch(); }

pav::GroupEvent event(const char* subject, qint64 start, qint64 end) {
    pav::GroupEvent e;
    e.editFields().subject = subject;
    e.editFields().start = start;
    e.editFields().end = end;
    return e;
}

QJsonObject eventJson(const char* uri, const char* subject, qint64 start, qint64 end, bool allDay = false) {
    return QJsonObject{{"uri", uri},
                       {"subject", subject},
                       {"start", QString::number(start)},
                       {"end", QString::number(end)},
                       {"allDayEvent", allDay},
                       {"location", "Park"}};
}

QJsonObject chatJson(const QString& uri, const char* name) {
    return QJsonObject{{"uri", uri}, {"name", name}, {"groupUri", listsGroupUri}};
}

class GroupLobbyPaneTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        m_previousTz = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        tzset();
        GroupListsFixture::SetUp();
        m_groupList = m_services->groupManager()->groups();
    }
    void TearDown() override {
        GroupListsFixture::TearDown();
        qputenv("TZ", m_previousTz);
        tzset();
    }
    void tearDownUi() override {
        for (wm::rillwork::AbstractDialog* open : wm::rillwork::AbstractDialog::openSheets()) open->close();
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
        m_groupList.reset();
    }

    void listGroup(bool admin, bool allowInvite = true) {
        const QJsonObject group{
            {"uri", listsGroupUri}, {"name", "Family"}, {"isAdmin", admin}, {"allowNonAdminToInvite", allowInvite}};
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact({group}) + "}}");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->group(listsGroupUri).uri() != ""; }, 5000));
    }
    void groupChange(bool admin) {
        deliver(QString(R"({"listChange":{"type":"group","elements":[{"uri":"%1","isAdmin":%2}]}})")
                    .arg(listsGroupUri, admin ? "true" : "false"));
    }
    GroupLobbyPane* push() {
        m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        auto callbacks = QSharedPointer<GroupLobbyCallbacks>::create();
        bindPageOpeners(*callbacks);
        const QSharedPointer<AllServices> services = m_services;
        const SpActivityContext activity = m_activity;
        callbacks->createGroupBanner = [services, activity](SpNavigationContext navigation, QString uri) {
            return new ProfileBannerForGroup(services, uri, navigation, activity, {});
        };
        callbacks->openGroupPictures = [this](SpNavigationContext, QString uri) { m_opened << "pictures " + uri; };
        callbacks->openGroupProfile = [this](SpNavigationContext, QString uri) { m_opened << "profile " + uri; };
        auto* pane = new GroupLobbyPane(PageContext{m_navigation, m_activity, m_services}, listsGroupUri, callbacks);
        m_navigation->push(pane, true);
        settle();
        return pane;
    }
    static QString text(GroupLobbyPane* pane, const char* tile, const char* name) {
        QObject* control = pane->tile(tile)->findChild<QObject*>(name);
        if (auto* label = qobject_cast<wm::rillwork::Label*>(control)) return label->text();
        if (auto* area = qobject_cast<wm::rillwork::AbstractTextControl*>(control)) return area->text();
        return "?";
    }
    static bool shown(GroupLobbyPane* pane, const char* tile, const char* name) {
        return pane->tile(tile)->findChild<wm::rillwork::Control*>(name)->isVisible();
    }
    bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                settle();
                return condition();
            },
            5000);
    }
    QString topPage() const { return m_navigationPane->top() ? m_navigationPane->top()->objectName() : QString(); }
    void tapChats(GroupLobbyPane* pane) {
        pane->tile("chatLiveTile")->findChild<wm::rillwork::TapHandler*>()->tap();
        settle();
    }
    static bool hasInvite(GroupLobbyPane* pane) {
        for (int i = 0; i < pane->page()->actionCount(); ++i)
            if (pane->page()->actionAt(i)->objectName() == "inviteToPAV") return true;
        return false;
    }

    QByteArray m_previousTz;
    pav::GroupManager::GroupList::Handle m_groupList;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    QStringList m_opened;
};

TEST_F(GroupLobbyPaneTest, TheEventTileShowsTheLatestRunningOrElseTheEarliestEvent) {
    const qint64 now = 1000000;
    const struct {
        const char* name;
        QList<pav::GroupEvent> events;
        QString shown;
        qint64 delay;
    } cases[] = {
        {"none", {}, "", -1},
        {"two running: the later start",
         {event("a", now - 200, now + 100), event("b", now - 100, now + 100), event("c", now - 300, now + 50)},
         "b",
         -1},
        {"none running: the earliest, the next within it arms",
         {event("late", now + 500, now + 900), event("soon", now + 100, now + 600)},
         "soon",
         500},
        {"the next starts after the shown ends",
         {event("soon", now + 100, now + 200), event("late", now + 500, now + 900)},
         "soon",
         -1},
        {"equal starts: the first", {event("x", now + 100, now + 300), event("y", now + 100, now + 300)}, "x", -1},
        {"running with a later one inside it",
         {event("meeting", now - 60, now + 3600), event("lunch", now + 1800, now + 2400)},
         "meeting",
         1800},
        {"ended events are not running",
         {event("past", now - 600, now - 60), event("next", now + 60, now + 120)},
         "past",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 delay = 0;
        EXPECT_EQ(GroupLobbyPane::shownEventAt(c.events, now, &delay).subject(), c.shown);
        EXPECT_EQ(delay, c.delay);
    }
    EXPECT_EQ(GroupLobbyPane::timerInterval(90), 90000);
    EXPECT_EQ(GroupLobbyPane::timerInterval(30LL * 24 * 3600), INT_MAX) << "30 days are the largest delay";
}

TEST_F(GroupLobbyPaneTest, TheEventTileFollowsTheClockAndReArmsAtExpiry) {
    listGroup(true);
    GroupLobbyPane* pane = push();
    const qint64 start = utc("2027-03-10T14:00:00Z");
    qint64 now = start - 3600;
    pane->setClock([&] { return now; });
    EXPECT_TRUE(shown(pane, "eventLiveTile", "noEventContainer"));
    EXPECT_EQ(text(pane, "eventLiveTile", "title"), "Events");

    listAll("groupEventsUpcoming", listsGroupUri,
            {eventJson("1", "Meeting", start, start + 7200), eventJson("2", "Lunch", start + 3600, start + 5400),
             eventJson("3", "Trip", start + 40LL * 24 * 3600, start + 41LL * 24 * 3600)});
    ASSERT_TRUE(waitFor([&] { return pane->shownEvent().subject() == "Meeting"; }));
    EXPECT_EQ(text(pane, "eventLiveTile", "title"), "Events (3)");
    EXPECT_FALSE(shown(pane, "eventLiveTile", "noEventContainer"));
    EXPECT_EQ(text(pane, "eventLiveTile", "eventTimePeriodTextArea"), "9:00\u202fAM-11:00\u202fAM");
    EXPECT_EQ(text(pane, "eventLiveTile", "eventDateLabel"), "March 10");
    EXPECT_EQ(text(pane, "eventLiveTile", "eventLocationTextArea"), "Park");
    EXPECT_EQ(pane->eventTimerInterval(), 2 * 3600 * 1000) << "Lunch starts during the meeting";

    now = start + 3600 + 1;
    pane->updateEventTileTimerExpired();
    EXPECT_EQ(pane->shownEvent().subject(), "Lunch");
    EXPECT_EQ(pane->eventTimerInterval(), -1);

    // Only the trip, 40 days ahead, runs inside an all-day event: the timer takes its largest delay.
    listAll("groupEventsUpcoming", listsGroupUri,
            {eventJson("4", "Holiday", utc("2027-03-10T00:00:00Z"), utc("2027-05-01T00:00:00Z"), true),
             eventJson("3", "Trip", start + 40LL * 24 * 3600, start + 41LL * 24 * 3600)});
    ASSERT_TRUE(waitFor([&] { return pane->shownEvent().subject() == "Holiday"; }));
    EXPECT_EQ(pane->eventTimerInterval(), INT_MAX);
    EXPECT_EQ(text(pane, "eventLiveTile", "eventTimePeriodTextArea"), "All Day");
    EXPECT_EQ(text(pane, "eventLiveTile", "eventDateLabel"), "March 10") << "its own date west of UTC";
}

TEST_F(GroupLobbyPaneTest, OneChatOpensTheChatNoneOrSeveralOpenTheChatList) {
    listGroup(false);
    for (int chats : {0, 2, 1}) {
        SCOPED_TRACE(chats);
        QJsonArray list;
        if (chats >= 1) list << chatJson(generalUri, "Everyone");
        if (chats >= 2) list << chatJson(plansUri, "Plans");
        listAll("groupConversation", listsGroupUri, list);
        GroupLobbyPane* pane = push();
        ASSERT_TRUE(waitFor([&] { return text(pane, "chatLiveTile", "title") == QString("Chats (%1)").arg(chats); }));
        // Until the chats' messages come the tile says nothing of them.
        if (chats > 0) {
            EXPECT_EQ(text(pane, "chatLiveTile", "chatText"), "Loading...");
        }
        for (int i = 0; i < chats; ++i) listAll("groupMessage", i == 0 ? generalUri : plansUri, {});
        // No message in any chat: the tile's own words, naming nobody.
        ASSERT_TRUE(waitFor([&] { return text(pane, "chatLiveTile", "chatText") == "No chats"; }));
        EXPECT_EQ(text(pane, "chatLiveTile", "contactName"), "");
        sent();
        tapChats(pane);
        EXPECT_EQ(topPage(), chats == 1 ? "groupConversationPane" : "groupChatListPane");
        QStringList kinds;
        for (const Request& r : sent())
            if (r.first.startsWith("groupClearSplat")) kinds << r.first + ":" + r.second.value("splat").toString();
        EXPECT_EQ(kinds.value(0), "groupClearSplatGroup:Chats");
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
    }
}

TEST_F(GroupLobbyPaneTest, TheTilesFollowAMessageAPictureAListAndAnEvent) {
    listGroup(true);
    listAll("groupConversation", listsGroupUri, {chatJson(generalUri, "Everyone"), chatJson(plansUri, "Plans")});
    GroupLobbyPane* pane = push();
    ASSERT_TRUE(waitFor([&] { return text(pane, "chatLiveTile", "title") == "Chats (2)"; }));
    EXPECT_EQ(text(pane, "chatLiveTile", "chatText"), "Loading...");
    EXPECT_EQ(text(pane, "pictureLiveTile", "title"), "Pictures");
    EXPECT_TRUE(shown(pane, "pictureLiveTile", "containerNoPictures"));
    EXPECT_TRUE(shown(pane, "listLiveTile", "noListContainer"));
    EXPECT_EQ(text(pane, "listLiveTile", "title"), "Lists");

    const QJsonObject older{{"messageId", "m1"},
                            {"message", "Older"},
                            {"timestamp", "100"},
                            {"senderUri", "tuqpim://groupContact/0000000B"}};
    const QJsonObject newer{{"messageId", "m2"},
                            {"message", "Hello all"},
                            {"timestamp", "200"},
                            {"senderUri", "tuqpim://groupContact/0000000B"}};
    listAll("groupMessage", plansUri, {older});
    listAll("groupMessage", generalUri, {newer});
    EXPECT_TRUE(waitFor([&] { return text(pane, "chatLiveTile", "chatText") == "Hello all"; }));
    // Of two chats, the tile names the one the message is in.
    EXPECT_EQ(text(pane, "chatLiveTile", "chatNameLabel"), "Everyone");
    EXPECT_TRUE(shown(pane, "chatLiveTile", "chatNameLabel"));

    // Pictures newest first by number: "900" is older than "1000".
    const QString path = m_home.path() + "/full.png";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    listAll("groupPicture", listsGroupUri,
            {QJsonObject{{"uri", "tuqpim://groupPicture/1_1"}, {"timestamp", "900"}, {"picturePathFullsize", "/none"}},
             QJsonObject{{"uri", "tuqpim://groupPicture/1_2"}, {"timestamp", "1000"}, {"picturePathFullsize", path}}});
    EXPECT_TRUE(waitFor([&] { return text(pane, "pictureLiveTile", "title") == "Pictures (2)"; }));
    EXPECT_TRUE(shown(pane, "pictureLiveTile", "imagePreview"));
    EXPECT_FALSE(shown(pane, "pictureLiveTile", "containerNoPictures"));

    listGroupLists({QJsonObject{{"uri", pavtest::choresUri}, {"name", "Chores"}}});
    listItems({pavtest::itemJson("i1", "Dishes"), pavtest::itemJson("i2", "Laundry", "", "", "Completed")});
    listChange("groupListItem", pavtest::choresUri, {QJsonObject{{"itemId", "i2"}, {"lastUpdated", "50"}}});
    EXPECT_TRUE(waitFor([&] { return text(pane, "listLiveTile", "listItemLabel") == "Laundry"; }));
    EXPECT_EQ(text(pane, "listLiveTile", "title"), "Lists (1)");
    EXPECT_EQ(text(pane, "listLiveTile", "listNameLabel"), "Chores");
    EXPECT_EQ(text(pane, "listLiveTile", "dueDateLabel"), "No due date");
    EXPECT_TRUE(pane->tile("listLiveTile")->findChild<wm::rillwork::CheckBox*>("listItemCheckBox")->isChecked());

    listAll("groupEventsUpcoming", listsGroupUri, {eventJson("1", "Picnic", 4000000000LL, 4000003600LL)});
    EXPECT_TRUE(waitFor([&] { return text(pane, "eventLiveTile", "eventNameTextArea") == "Picnic"; }));
    EXPECT_EQ(text(pane, "eventLiveTile", "title"), "Events (1)");
}

TEST_F(GroupLobbyPaneTest, TheListsTileSkipsDeletedItemsThoughTheirDeleteIsTheNewestChange) {
    listGroup(true);
    GroupLobbyPane* pane = push();
    listGroupLists({QJsonObject{{"uri", pavtest::choresUri}, {"name", "Picnic"}}});
    QJsonObject bread = pavtest::itemJson("i1", "Bread");
    QJsonObject cheese = pavtest::itemJson("i2", "Cheese");
    bread["lastUpdated"] = "10";
    cheese["lastUpdated"] = "20";
    listItems({bread, cheese});
    ASSERT_TRUE(waitFor([&] { return text(pane, "listLiveTile", "listItemLabel") == "Cheese"; }));

    // The newest change is Bread's delete.
    listChange("groupListItem", pavtest::choresUri,
               {QJsonObject{{"itemId", "i1"}, {"isDeleted", true}, {"lastUpdated", "30"}}});
    ASSERT_TRUE(waitFor([&] { return m_items->at(0).isDeleted() || m_items->at(1).isDeleted(); }));
    EXPECT_EQ(text(pane, "listLiveTile", "listItemLabel"), "Cheese");
    EXPECT_TRUE(shown(pane, "listLiveTile", "listItemContainer"));

    // With every item deleted the list has none to show.
    listChange("groupListItem", pavtest::choresUri,
               {QJsonObject{{"itemId", "i2"}, {"isDeleted", true}, {"lastUpdated", "40"}}});
    EXPECT_TRUE(waitFor([&] { return shown(pane, "listLiveTile", "noListContainer"); }));
    EXPECT_FALSE(shown(pane, "listLiveTile", "listItemContainer"));
    EXPECT_EQ(text(pane, "listLiveTile", "title"), "Lists (1)");
}

TEST_F(GroupLobbyPaneTest, ATilesNewContentMarkShowsAsAPictureOnlyWhileTheGroupSaysSo) {
    listGroup(true);
    GroupLobbyPane* pane = push();
    const struct {
        const char* tile;
        const char* splat;
        const char* flag;
    } marks[] = {{"chatLiveTile", "chatSplat", "isChatsUpdated"},
                 {"pictureLiveTile", "pictureSplat", "isPicturesUpdated"},
                 {"listLiveTile", "listSplat", "isListsUpdated"},
                 {"eventLiveTile", "eventSplat", "isCalendarUpdated"}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.splat);
        auto* splat = pane->tile(mark.tile)->findChild<wm::rillwork::ImageView*>(mark.splat);
        ASSERT_NE(splat, nullptr);
        EXPECT_FALSE(splat->isVisible());
        // Never a mark without a picture: the view names an image that loads.
        EXPECT_FALSE(QImage(wm::rillwork::AssetResolver::localFile(splat->imageSource())).isNull())
            << splat->imageSource().toString().toStdString();
        deliver(QString(R"({"listChange":{"type":"group","elements":[{"uri":"%1","%2":true}]}})")
                    .arg(listsGroupUri, mark.flag));
        EXPECT_TRUE(waitFor([&] { return splat->isVisible(); }));
        deliver(QString(R"({"listChange":{"type":"group","elements":[{"uri":"%1","%2":false}]}})")
                    .arg(listsGroupUri, mark.flag));
        EXPECT_TRUE(waitFor([&] { return !splat->isVisible(); }));
    }
}

TEST_F(GroupLobbyPaneTest, TheInviteActionFollowsTheRights) {
    const struct {
        bool admin;
        bool allow;
        bool invite;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.admin << c.allow);
        listGroup(c.admin, c.allow);
        GroupLobbyPane* pane = push();
        EXPECT_EQ(hasInvite(pane), c.invite);
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
    }
    listGroup(false, false);
    GroupLobbyPane* pane = push();
    EXPECT_FALSE(hasInvite(pane));
    groupChange(true);
    EXPECT_TRUE(waitFor([&] { return hasInvite(pane); })) << "becoming administrator adds it";
    groupChange(false);
    EXPECT_TRUE(waitFor([&] { return !hasInvite(pane); }));
}

TEST_F(GroupLobbyPaneTest, InvitingOpensTheComposerBelowAKnownMemberLimit) {
    listGroup(true);
    listAll("groupMember", listsGroupUri,
            {QJsonObject{{"uri", "tuqpim://groupContact/0000000A"}, {"isAdmin", true}},
             QJsonObject{{"uri", "tuqpim://groupContact/0000000B"}, {"isAdmin", false}}});
    GroupLobbyPane* pane = push();
    auto invite = [&] {
        for (int i = 0; i < pane->page()->actionCount(); ++i)
            if (pane->page()->actionAt(i)->objectName() == "inviteToPAV") pane->page()->actionAt(i)->trigger();
        settle();
    };
    // The limit is not known yet.
    invite();
    ASSERT_TRUE(pane->inviteSheet());
    qobject_cast<GroupComposeInvite*>(pane->inviteSheet())->close();
    settle();
    EXPECT_FALSE(pane->inviteSheet()) << "closing releases the sheet";

    deliver(
        R"({"listAdd":{"type":"global","elements":[{"name":"maxGroupMembersPerGroup","value":{"memberCount":2}}]}})");
    settle();
    invite();
    EXPECT_FALSE(pane->inviteSheet());
    EXPECT_EQ(m_activity->currentToast() ? m_activity->currentToast()->body() : QString(),
              "Max number of members reached");
}

TEST_F(GroupLobbyPaneTest, AfterADeleteTheLobbyClosesWithDeletedAndSendsNoMark) {
    listGroup(true);
    QPointer<GroupLobbyPane> pane = push();
    sent();
    pane->onGroupDeleted(true);
    deliver(QString(R"({"listRemove":{"type":"group","elements":[{"uri":"%1"}]}})").arg(listsGroupUri));
    ASSERT_TRUE(waitFor([&] { return pane.isNull(); }));
    EXPECT_EQ(m_activity->currentToast() ? m_activity->currentToast()->body() : QString(), "Family Deleted");
    for (const Request& r : sent()) EXPECT_NE(r.first, "groupClearSplatGroupList");
}

TEST_F(GroupLobbyPaneTest, CancelInTheAdministratorsLeaveDialogClosesItAndSendsNothing) {
    listGroup(true);
    listAll("groupMember", listsGroupUri,
            {QJsonObject{{"uri", "tuqpim://groupContact/0000000A"}, {"isAdmin", true}},
             QJsonObject{{"uri", "tuqpim://groupContact/0000000B"}, {"isAdmin", false}}});
    QPointer<GroupLobbyPane> pane = push();
    sent();
    pane->page()->findChild<wm::rillwork::ActionItem*>("leaveGroup")->trigger();
    ASSERT_NE(pane->leaveDialog(), nullptr);
    QPointer<wm::rillwork::Dialog> dialog = pane->leaveDialog()->dialog();
    ASSERT_TRUE(dialog && dialog->isOpened());
    // The document's own handler closes it: the lobby drops it only once that handler is done.
    dialog->findChild<wm::rillwork::Button*>("cancelButton")->click();
    EXPECT_EQ(pane->leaveDialog(), nullptr);
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(pane.isNull());
    for (const Request& r : sent())
        EXPECT_TRUE(r.first != "groupLeave" && r.first != "groupDelete") << r.first.toStdString();
}

TEST_F(GroupLobbyPaneTest, TheActionsOpenTheProfileAndTheSettingsAndLeavingClearsTheGroupsMarks) {
    listGroup(false);
    QPointer<GroupLobbyPane> pane = push();
    sent();
    pane->page()->findChild<wm::rillwork::ActionItem*>("viewGroupProfile")->trigger();
    EXPECT_EQ(m_opened, QStringList({"profile " + listsGroupUri}));
    pane->page()->findChild<wm::rillwork::ActionItem*>("openGroupSettings")->trigger();
    settle();
    auto* settings = m_navigationPane->top()
                         ? m_navigationPane->top()->property("PROP_ACT").value<QPointer<Activity>>().data()
                         : nullptr;
    ASSERT_TRUE(qobject_cast<GroupSettingsPane*>(settings)) << "the settings action opens the group's settings";
    m_navigation->performPop(settings);
    settle();
    m_navigation->performPop(pane);
    ASSERT_TRUE(waitFor([&] { return pane.isNull(); }));
    QStringList kinds;
    for (const Request& r : sent()) kinds << r.first;
    EXPECT_TRUE(kinds.contains("groupClearSplatGroupList")) << kinds.join(' ').toStdString();
}

TEST_F(GroupLobbyPaneTest, TheLobbyReadsBannerThenTheTilesTwoByTwoWithInviteOnTheBar) {
    listGroup(true);
    GroupLobbyPane* pane = push();
    ASSERT_TRUE(hasInvite(pane));
    auto* app = wm::rillwork::Application::instance();
    app->setScene(m_navigationPane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    auto* banner = pane->page()->findChild<ProfileBannerForGroup*>();
    ASSERT_NE(banner, nullptr);
    const QRect bannerRect = renderer.rectOf(banner);
    ASSERT_FALSE(bannerRect.isNull());
    // Two by two under the banner, read left to right, then the second row.
    const QRect chats = renderer.rectOf(pane->tile("chatLiveTile"));
    const QRect pictures = renderer.rectOf(pane->tile("pictureLiveTile"));
    const QRect lists = renderer.rectOf(pane->tile("listLiveTile"));
    const QRect events = renderer.rectOf(pane->tile("eventLiveTile"));
    for (const QRect& rect : {chats, pictures, lists, events}) ASSERT_FALSE(rect.isNull());
    EXPECT_GT(chats.top(), bannerRect.bottom());
    EXPECT_EQ(pictures.top(), chats.top());
    EXPECT_GT(pictures.left(), chats.right());
    EXPECT_GT(lists.top(), std::max(chats.bottom(), pictures.bottom()));
    EXPECT_EQ(events.top(), lists.top());
    EXPECT_GT(events.left(), lists.right());
    const int above = std::max(lists.bottom(), events.bottom());
    // The actions a user looks for on the bar: starting a chat and inviting.
    for (const char* name : {"startChat", "inviteToPAV"}) {
        const QRect rect = renderer.rectOf(pane->page()->findChild<wm::rillwork::AbstractActionItem*>(name));
        EXPECT_FALSE(rect.isNull()) << name;
        EXPECT_GT(rect.top(), above) << name;
    }
    app->setScene(nullptr);
}

}  // namespace
}  // namespace pavui
