// The main screen over a scripted core and groups service: its tabs and menu, the tabs' markers and
// their clearing, the QR-code invitation, the settings item, help, and the contact-added toast.
#include "ContactsUiSupport.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/OptionsManager.h"
#include "pav/RequestManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationTab.h"
#include "pavui/app/MainScreen.h"
#include "pavui/contacts/BlockedContactsActivity.h"
#include "pavui/profile/SettingsPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>

#include <memory>

namespace pavui {
namespace {

const char* const st_ann = "pavpim://user/pin/aa01";
const char* const st_bob = "pavpim://user/pin/bb02";

class MainScreenTest : public test::ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        MainScreen::forgetKnownContacts();
        m_context.reset(new ActivityContext);
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_screen.reset();
        if (auto* app = wm::rillwork::Application::instance()) delete app->menu();
        m_context.reset();
        MainScreen::forgetKnownContacts();
    }
    MainScreen::TabFactory bare(const char* name) {
        return [this, name](SpActivityContext context) {
            auto* tab = new NavigationTab(m_services, context);
            tab->setObjectName(name);
            m_made << name;
            return tab;
        };
    }
    void makeScreen() {
        m_screen.reset(new MainScreen(m_services, m_context, bare("chats"), bare("contacts"), bare("groups"),
                                      bare("recentUpdates"), bare("invitations"), bare("channel")));
        iface::testing::turnLoop();
    }
    void global(const char* name, const QString& value) {
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"%1","value":%2}]}})").arg(name, value));
        iface::testing::turnLoop();
    }
    // The screen's groups arrive by this message of list "group" once the list is known empty.
    void groupsArrive(const QString& message) {
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(R"({"listChunk":{"type":"group","elements":[],"last":true}})");
        deliverToGroups(message);
    }
    // The group's member list as the groups service answers it.
    void groupMembers(const QString& group, const QStringList& uris) {
        QStringList elements;
        for (const QString& uri : uris) elements << QString(R"({"uri":"%1"})").arg(uri);
        deliverToGroups(QString(R"({"listAll":{"type":"groupMember","id":"%1"}})").arg(group));
        deliverToGroups(QString(R"({"listChunk":{"type":"groupMember","id":"%1","last":true,"elements":[%2]}})")
                            .arg(group, elements.join(',')));
    }
    void groupGlobal(const char* name, const QString& value) {
        deliverToGroups(
            QString(R"({"listAdd":{"type":"global","elements":[{"name":"%1","value":%2}]}})").arg(name, value));
        iface::testing::turnLoop();
    }
    QString toast() const {
        wm::system::SystemToast* shown = m_context->currentToast();
        return shown ? shown->body() : QString();
    }
    QStringList tabNames() const {
        QStringList names;
        for (int i = 0; i < m_screen->count(); ++i) names << m_screen->at(i)->objectName();
        return names;
    }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

    SpActivityContext m_context;
    std::unique_ptr<MainScreen> m_screen;
    QStringList m_made;
};

TEST_F(MainScreenTest, TabsAreMadeAndAddedInTheirOrdersWithTheMenu) {
    makeScreen();
    EXPECT_EQ(m_made, QStringList({"chats", "contacts", "groups", "invitations", "recentUpdates", "channel"}));
    EXPECT_EQ(tabNames(), QStringList({"chats", "contacts", "groups", "recentUpdates", "channel", "invitations"}));
    EXPECT_EQ(m_screen->activeTab(), m_screen->chatsTab());
    EXPECT_TRUE(m_screen->showTabsOnActionBar());
    wm::rillwork::Menu* menu = wm::rillwork::Application::instance()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->helpAction()->title(), "Help");
    ASSERT_EQ(menu->actionCount(), 1);
    EXPECT_EQ(menu->actionAt(0)->title(), "Scan to Invite");
    EXPECT_EQ(menu->actionAt(0)->imageSource(), QUrl("asset:///images/QRCode.png"));
    EXPECT_EQ(menu->settingsAction()->title(), "Settings");

    m_screen->selectTab("invitations");
    EXPECT_EQ(m_screen->activeTab(), m_screen->invitationsTab());
    m_screen->selectTab("nothing");
    EXPECT_EQ(m_screen->activeTab(), m_screen->invitationsTab());
}

TEST_F(MainScreenTest, AnEmptyFactoryThrows) {
    EXPECT_THROW(MainScreen(m_services, m_context, bare("chats"), bare("contacts"), MainScreen::TabFactory(),
                            bare("recentUpdates"), bare("invitations"), bare("channel")),
                 std::bad_function_call);
}

TEST_F(MainScreenTest, MarkersLightAndActivatingTheirTabClearsThem) {
    makeScreen();
    requests();
    global("hasNewInvite", "true");
    ASSERT_TRUE(waitFor([&] { return m_screen->invitationsTab()->newContentAvailable(); }));
    global("hasNewChannelUpdate", "true");
    ASSERT_TRUE(waitFor([&] { return m_screen->channelsTab()->newContentAvailable(); }));
    groupGlobal("unseenUpdates", R"({"inviteCount":2})");
    ASSERT_TRUE(waitFor([&] { return m_services->groupManager()->groupGlobalsManager()->inviteCount() == 2; }));

    m_screen->selectTab("invitations");
    iface::testing::turnLoop();
    EXPECT_FALSE(m_screen->invitationsTab()->newContentAvailable());
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent.first().contains(R"("name":"hasNewInvite","value":false)")) << sent.first().toStdString();
    const QStringList toGroups = groupRequests();
    EXPECT_TRUE(toGroups.join('\n').contains("groupClearSplat")) << toGroups.join('\n').toStdString();

    // The core cleared it. Still active: a new invitation leaves the marker off and is cleared at once.
    global("hasNewInvite", "false");
    global("hasNewInvite", "true");
    iface::testing::turnLoop();
    EXPECT_FALSE(m_screen->invitationsTab()->newContentAvailable());
    EXPECT_TRUE(requests().join('\n').contains(R"("name":"hasNewInvite","value":false)"));
    EXPECT_TRUE(m_screen->channelsTab()->newContentAvailable());
}

TEST_F(MainScreenTest, ScannedCodesInviteJoinOrAreRefused) {
    users({user(st_ann, "Ann", "aa01")});
    makeScreen();
    requests();
    struct Case {
        const char* code;
        const char* toast;
        bool sent;
    };
    const Case cases[] = {
        {"pav:xxxxxxxxABCDEFGH2A3B4C5D", "Invitation sent", true},
        {"pav:2A3B4C5D", "Must be a PAV or Group QR code", false},
        {"pav:xxxxxxxxABCDEFGHnot-apin", "Must be a PAV or Group QR code", false},
        {"http://example.com", "Must be a PAV or Group QR code", false},
    };
    for (const Case& c : cases) {
        m_screen->onBarCodeScanned(c.code);
        EXPECT_EQ(toast(), c.toast) << c.code;
        const QStringList sent = requests();
        EXPECT_EQ(sent.size(), c.sent ? 1 : 0) << c.code;
        if (c.sent && !sent.isEmpty()) {
            const QJsonObject invitation = body(sent.first());
            EXPECT_EQ(kind(sent.first()), "contactInvitation");
            EXPECT_EQ(invitation.value("pin").toString(), "2A3B4C5D");
            EXPECT_TRUE(invitation.value("greeting").toString().startsWith("pav:ABCDEFGH2A3B4C5D"));
        }
    }
}

TEST_F(MainScreenTest, AGroupCodeWaitsForTheAnswerToItsOwnCookie) {
    makeScreen();
    groupRequests();
    m_screen->onBarCodeScanned("tuq:group-code");
    const QString cookie = m_screen->scanCookie();
    bool number = false;
    EXPECT_GE(cookie.toLongLong(&number), 0);
    EXPECT_TRUE(number) << cookie.toStdString();
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent.first()), "groupQRCodeScannedRequestGroupAccess");
    EXPECT_EQ(body(sent.first()).value("qrcode").toString(), "tuq:group-code");
    EXPECT_EQ(body(sent.first()).value("cookie").toString(), cookie);

    pav::GroupManager* groups = m_services->groupManager().data();
    emit groups->qrCodeResponded("other", "AlreadyAMember");
    EXPECT_EQ(toast(), "");
    emit groups->qrCodeResponded(cookie, "AlreadyAMember");
    EXPECT_EQ(toast(), "Already a member");
    m_context->showSystemToast("marker");
    emit groups->qrCodeResponded(cookie, "AttemptingToJoin");
    EXPECT_EQ(toast(), "marker");
}

TEST_F(MainScreenTest, SettingsOpenOnceWhileTheirPageLives) {
    makeScreen();
    wm::rillwork::SettingsActionItem* item = m_screen->settingsItem();
    item->trigger();
    item->trigger();
    wm::rillwork::NavigationPane* pane = m_screen->chatsTab()->navigationContext()->navigationPane();
    EXPECT_EQ(pane->count(), 1);
    EXPECT_FALSE(item->isEnabled());
    delete pane->top();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(MainScreenTest, TheSettingsPageOpensTheBlockedContactsPage) {
    makeScreen();
    m_screen->settingsItem()->trigger();
    wm::rillwork::NavigationPane* pane = m_screen->chatsTab()->navigationContext()->navigationPane();
    ASSERT_EQ(pane->count(), 1);
    auto* button = pane->top()->findChild<wm::rillwork::Button*>("blockedContactListButton");
    ASSERT_NE(button, nullptr);
    button->click();
    iface::testing::turnLoop();
    EXPECT_EQ(pane->count(), 2);
    EXPECT_NE(qobject_cast<BlockedContactsActivity*>(pane->top()->property("PROP_ACT").value<QObject*>()), nullptr);
}

TEST_F(MainScreenTest, HelpInvokesTheHelpViewer) {
    makeScreen();
    m_screen->helpItem()->trigger();
    const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().target(), "sys.help");
    EXPECT_EQ(sent.first().action(), "wm.action.OPEN");
    EXPECT_EQ(sent.first().uri(), QUrl("help://sys.pav"));
    iface::testing::turnLoop();
}

// An added contact is toasted by the name it sends, not before: whether the list gives it by its URI
// alone or by its PIN as its name until the name comes.
struct AddedContact {
    const char* name;
    bool byPin;         // a user record naming it by its PIN comes with it
    const char* named;  // the list message that then names it
};

class AddedContactToastTest : public MainScreenTest, public ::testing::WithParamInterface<AddedContact> {};

TEST_P(AddedContactToastTest, IsToastedOnceItHasAName) {
    const AddedContact& row = GetParam();
    m_services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", true);
    users({user(st_ann, "Ann", "aa01")});
    makeScreen();
    EXPECT_EQ(toast(), "");
    deliver(QString(R"({"listAdd":{"type":"contact","elements":[{"uri":"%1"}]}})").arg(st_bob));
    if (row.byPin)
        deliver(QString(R"({"listAdd":{"type":"user","elements":[%1]}})").arg(compact(user(st_bob, "bb02", "bb02"))));
    ASSERT_TRUE(waitFor([&] { return contacts().contactUris()->size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return contacts().contact(st_bob).name() == (row.byPin ? "BB02" : ""); }));
    iface::testing::turnLoop();
    EXPECT_EQ(toast(), "") << "no name yet: the notice waits";
    deliver(QString(R"({"%1":{"type":"user","elements":[%2]}})").arg(row.named, compact(user(st_bob, "Bob", "bb02"))));
    ASSERT_TRUE(waitFor([&] { return toast() == "Bob was added"; }));
}

INSTANTIATE_TEST_SUITE_P(Lists, AddedContactToastTest,
                         ::testing::Values(AddedContact{"ByItsUriAlone", false, "listAdd"},
                                           AddedContact{"ByItsPin", true, "listChange"}),
                         [](const ::testing::TestParamInfo<AddedContact>& info) {
                             return std::string(info.param.name);
                         });

// Named by its PIN alone while no name comes, once it waited for one.
TEST_F(MainScreenTest, AnAddedContactThatSendsNoNameIsToastedByItsPin) {
    m_services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", true);
    users({user(st_ann, "Ann", "aa01")});
    makeScreen();
    deliver(QString(R"({"listAdd":{"type":"contact","elements":[{"uri":"%1"}]}})").arg(st_bob));
    deliver(QString(R"({"listAdd":{"type":"user","elements":[%1]}})").arg(compact(user(st_bob, "bb02", "bb02"))));
    ASSERT_TRUE(waitFor([&] { return contacts().contact(st_bob).name() == "BB02"; }));
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return toast() == "BB02 was added"; }, 15000)) << toast().toStdString();
    EXPECT_GE(waited.elapsed(), 5000) << "it waited for a name first";
}

// A request the core failed is told wherever the user is, by why it failed.
TEST_F(MainScreenTest, ARequestTheCoreFailedIsToastedWithWhy) {
    struct Case {
        const char* error;
        const char* told;
    };
    const Case cases[] = {
        {"StorageFull", "Not done: the phone's storage is full. Try again once there is room."},
        {"StorageError", "Not done: the phone's storage failed. Try again."},
        {"StorageFullWaits", "The phone's storage is full: PAV's set-up goes on by itself once there is room."},
        {"StorageErrorWaits", "The phone's storage fails: PAV's set-up goes on by itself once it can be written."},
        {"Failed", "Not done: something went wrong. Try again."},
    };
    makeScreen();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.error);
        deliver(QString(R"({"requestError":{"request":"nfcInviteCreate","error":"%1"}})").arg(row.error));
        ASSERT_TRUE(waitFor([&] { return toast() == row.told; })) << toast().toStdString();
        wm::system::SystemToast::finish(m_context->currentToast(), 0);
        iface::testing::turnLoop();
    }
}

// The requests of one tap fail together: the user reads it once (no toast replaces the first); a
// failure in other words is told.
TEST_F(MainScreenTest, FailuresThatComeTogetherAreToastedOnce) {
    const QString failed = "Not done: the phone's storage failed. Try again.";
    const QString full = "Not done: the phone's storage is full. Try again once there is room.";
    const auto fail = [this](const char* request, const char* error) {
        deliver(QString(R"({"requestError":{"request":"%1","error":"%2"}})").arg(request, error));
    };
    makeScreen();
    fail("messageStatus", "StorageError");
    ASSERT_TRUE(waitFor([&] { return toast() == failed; })) << toast().toStdString();
    wm::system::SystemToast* const first = m_context->currentToast();
    const int shown = wm::system::SystemToast::recentBodies().size();
    fail("requestListChange", "StorageError");
    fail("messageStatus", "StorageError");
    iface::testing::turnLoop();
    EXPECT_EQ(first, m_context->currentToast());
    EXPECT_EQ(shown, wm::system::SystemToast::recentBodies().size());
    fail("startChat", "StorageFull");
    EXPECT_TRUE(waitFor([&] { return toast() == full; })) << toast().toStdString();
}

TEST_F(MainScreenTest, OnlyOthersUnreadUpdatesLightTheUpdatesTab) {
    users({user(st_ann, "Ann", "aa01")});
    deliver(
        R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"pavpim://user/pin/me01"}}]}})");
    m_services->pavServices()->optionsManager()->setValue("musicUpdate", false);
    makeScreen();
    const auto update = [](const char* id, const char* uri, const char* type, bool read) {
        return QString(R"({"id":"%1","userUri":"%2","type":"%3","read":%4,"timestamp":"1"})")
            .arg(id, uri, type, read ? "true" : "false");
    };
    deliver(R"({"listAll":{"type":"recentUpdate"}})");
    deliver(QString(R"({"listChunk":{"type":"recentUpdate","elements":[%1,%2,%3],"last":true}})")
                .arg(update("1", st_ann, "NowPlayingMessage", false),
                     update("2", "pavpim://user/pin/me01", "Avatar", false), update("3", st_ann, "Avatar", true)));
    ASSERT_TRUE(
        waitFor([&] { return m_services->pavServices()->globalsManager()->isMe("pavpim://user/pin/me01") == 0; }));
    iface::testing::turnLoop();
    EXPECT_EQ(m_screen->newUpdates()->size(), 0);
    EXPECT_FALSE(m_screen->updatesTab()->newContentAvailable());

    deliver(
        QString(R"({"listAdd":{"type":"recentUpdate","elements":[%1]}})").arg(update("4", st_ann, "Status", false)));
    ASSERT_TRUE(waitFor([&] { return m_screen->updatesTab()->newContentAvailable(); }));
    requests();
    m_screen->selectTab("recentUpdates");
    iface::testing::turnLoop();
    EXPECT_FALSE(m_screen->updatesTab()->newContentAvailable());
    const QStringList sent = requests();
    bool marked = false;
    for (const QString& r : sent) marked |= kind(r) == "markRecentUpdatesRead" && body(r).value("id").toString() == "4";
    EXPECT_TRUE(marked) << sent.join('\n').toStdString();
}

TEST_F(MainScreenTest, TheOverflowDescribesTheTabsOnceShown) {
    users({user(st_ann, "Ann", "aa01"), user(st_bob, "Bob", "bb02")});
    makeScreen();
    EXPECT_EQ(m_screen->contactsTab()->description(), "");
    m_screen->setSidebarState(wm::rillwork::SidebarState::VisibleFull);
    iface::testing::turnLoop();
    EXPECT_EQ(m_screen->contactsTab()->description(), "2 Contacts");
    EXPECT_EQ(m_screen->groupsTab()->description(), "0 Groups");
    EXPECT_EQ(m_screen->channelsTab()->description(), "0 Channels");
    EXPECT_EQ(m_screen->invitationsTab()->description(), "0 New Invites");
    EXPECT_EQ(m_screen->updatesTab()->description(), "0 New Updates");
    groupGlobal("unseenUpdates", R"({"inviteCount":3,"updates":2})");
    ASSERT_TRUE(waitFor([&] { return m_screen->invitationsTab()->description() == "3 New Invites"; }));
    EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 3);
    EXPECT_EQ(m_screen->updatesTab()->description(), "2 New Updates");
}

template <class Observer>
int observers(const MainScreen& screen) {
    return screen.findChildren<Observer*>(QString(), Qt::FindDirectChildrenOnly).size();
}

TEST_F(MainScreenTest, MarkingANewUpdateReadDropsTheUpdatesCountByOne) {
    users({user(st_ann, "Ann", "aa01")});
    makeScreen();
    const auto update = [](const char* id, bool read) {
        return QString(R"({"id":"%1","userUri":"%2","type":"Avatar","read":%3,"timestamp":"%1"})")
            .arg(id, st_ann, read ? "true" : "false");
    };
    deliver(R"({"listAll":{"type":"recentUpdate"}})");
    deliver(QString(R"({"listChunk":{"type":"recentUpdate","elements":[%1,%2,%3],"last":true}})")
                .arg(update("1", false), update("2", false), update("3", true)));
    m_screen->setSidebarState(wm::rillwork::SidebarState::VisibleFull);
    ASSERT_TRUE(waitFor([&] { return m_screen->updatesTab()->description() == "2 New Updates"; }));
    EXPECT_EQ(m_screen->updatesTab()->unreadContentCount(), 2);

    deliver(QString(R"({"listChange":{"type":"recentUpdate","elements":[%1]}})").arg(update("1", true)));
    ASSERT_TRUE(waitFor([&] { return m_screen->updatesTab()->description() == "1 New Updates"; }));
    EXPECT_EQ(m_screen->updatesTab()->unreadContentCount(), 1);
    EXPECT_EQ(m_screen->newUpdates()->size(), 1);
    EXPECT_TRUE(m_screen->updatesTab()->newContentAvailable());
}

TEST_F(MainScreenTest, UnreadInvitationsAreCountedOnlyOnceTheSidebarOpened) {
    makeScreen();
    const int built = observers<iface::ObservableMonitor>(*m_screen);
    const auto invitation = [](const char* id, bool incoming, const char* status, bool read) {
        return QString(R"({"id":"%1","userUri":"pavpim://user/pin/%1","incoming":%2,"status":"%3","read":%4})")
            .arg(id, incoming ? "true" : "false", status, read ? "true" : "false");
    };
    // The list is made before the core's answer comes.
    const pav::RequestManager::PendingContacts all =
        m_services->pavServices()->requestManager()->pendingContacts(pav::RequestManager::All);
    iface::testing::turnLoop();
    deliver(R"({"listAll":{"type":"pendingContact"}})");
    deliver(QString(R"({"listChunk":{"type":"pendingContact","elements":[%1,%2,%3,%4],"last":true}})")
                .arg(invitation("11", true, "New", false), invitation("12", true, "New", true),
                     invitation("13", false, "New", false), invitation("14", true, "Accepted", false)));
    ASSERT_TRUE(waitFor([&] { return !m_services->pavServices()->requestManager()->isLoading(); }));
    iface::testing::turnLoop();
    EXPECT_EQ(m_screen->invitationsTab()->description(), "");
    EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 0);

    m_screen->setSidebarState(wm::rillwork::SidebarState::VisibleFull);
    EXPECT_EQ(observers<iface::ObservableMonitor>(*m_screen), built + 5);
    ASSERT_TRUE(waitFor([&] { return m_screen->invitationsTab()->description() == "1 New Invites"; }));
    EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 1);
    // Once only: the sidebar opening again builds nothing more.
    m_screen->setSidebarState(wm::rillwork::SidebarState::Hidden);
    m_screen->setSidebarState(wm::rillwork::SidebarState::VisibleFull);
    EXPECT_EQ(observers<iface::ObservableMonitor>(*m_screen), built + 5);

    deliver(
        QString(R"({"listAdd":{"type":"pendingContact","elements":[%1]}})").arg(invitation("15", true, "New", false)));
    ASSERT_TRUE(waitFor([&] { return m_screen->invitationsTab()->description() == "2 New Invites"; }));
    deliver(QString(R"({"listChange":{"type":"pendingContact","elements":[%1,%2]}})")
                .arg(invitation("11", true, "New", true), invitation("15", true, "New", true)));
    ASSERT_TRUE(waitFor([&] { return m_screen->invitationsTab()->description() == "0 New Invites"; }));
    EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 0);
}

TEST_F(MainScreenTest, EachAddedGroupWaitsForItsOwnMembersThenEnds) {
    const QString self = "tuqpim://groupContact/10000001";
    makeScreen();
    const auto groupsHeld = m_services->groupManager()->groups();
    groupsArrive(R"({"listAdd":{"type":"group","elements":[{"uri":"tuqpim://group/1","name":"Hikers"},)"
                 R"({"uri":"tuqpim://group/2","name":"Rowers","isAdmin":false}]}})");
    ASSERT_TRUE(waitFor([&] { return observers<iface::RunUntilTrue>(*m_screen) == 2; }));
    // The observers' first runs ask for the own URI.
    iface::testing::turnLoop();
    groupGlobal("selfUri", QString(R"({"uri":"%1"})").arg(self));
    groupMembers("tuqpim://group/2", {self});
    ASSERT_TRUE(waitFor([&] { return observers<iface::RunUntilTrue>(*m_screen) == 1; }));
    EXPECT_EQ(toast(), "Added to Rowers");
    m_context->showSystemToast("marker");
    groupMembers("tuqpim://group/1", {"tuqpim://groupContact/10000002"});
    ASSERT_TRUE(waitFor([&] { return observers<iface::RunUntilTrue>(*m_screen) == 0; }));
    EXPECT_EQ(toast(), "Added to Hikers");
}

// A group the user joined arrives as a change of a group the list did not hold, its members listed
// already: the inviter and the user.
TEST_F(MainScreenTest, AJoinedGroupWithSeveralMembersIsAnnouncedUnlessTheUserAdministersIt) {
    const QString self = "tuqpim://groupContact/10000001";
    makeScreen();
    const auto groupsHeld = m_services->groupManager()->groups();
    groupsArrive(R"({"listChange":{"type":"group","elements":[{"uri":"tuqpim://group/3","name":"Team"},)"
                 R"({"uri":"tuqpim://group/4","name":"Restored","isAdmin":true}]}})");
    ASSERT_TRUE(waitFor([&] { return observers<iface::RunUntilTrue>(*m_screen) == 2; }));
    iface::testing::turnLoop();
    groupGlobal("selfUri", QString(R"({"uri":"%1"})").arg(self));
    for (const char* group : {"tuqpim://group/4", "tuqpim://group/3"})
        groupMembers(group, {"tuqpim://groupContact/10000002", self});
    ASSERT_TRUE(waitFor([&] { return observers<iface::RunUntilTrue>(*m_screen) == 0; }));
    EXPECT_EQ(toast(), "Added to Team");
    EXPECT_EQ(wm::system::SystemToast::recentBodies().count("Added to Restored"), 0);
}

}  // namespace
}  // namespace pavui
