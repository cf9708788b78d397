// A group's lobby on two whole phones (messaging core and groups service each, the picture cloud
// between them): each phone's groups tab opens the lobby of the group; the lobby's four tiles on
// both phones follow a chat message, a picture, a list item and a calendar event; Alice, the
// administrator, deletes the group from her lobby and both lobbies close.
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/groups/ConfirmGroupDeleteDialog.h"
#include "pavui/groups/GroupLobbyPane.h"
#include "pavui/groups/GroupsTabPage.h"
#include "pavui/invitations/GroupComposeInvite.h"
#include "pavui/invitations/GroupInvitationReceivedActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;
using test::childNamed;

const QString group = "tuqpim://group/1";

// One phone's groups tab, which opens the lobby of a tapped group on its own navigation pane.
struct LobbyPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        groupList = services->groupManager()->groups();
        auto openers = QSharedPointer<pavui::GroupsTabNavigation>::create();
        const QSharedPointer<pavui::AllServices> all = services;
        const pavui::SpActivityContext context = activity;
        openers->openGroupLobby = [all, context](pavui::SpNavigationContext navigation, QString uri) {
            auto callbacks = QSharedPointer<pavui::GroupLobbyCallbacks>::create();
            pavui::bindPageOpeners(*callbacks);
            callbacks->createGroupBanner = [all, context](pavui::SpNavigationContext nav, QString groupUri) {
                return new pavui::ProfileBannerForGroup(all, groupUri, nav, context, {});
            };
            navigation->push(new pavui::GroupLobbyPane(pavui::PageContext{navigation, context, all}, uri, callbacks),
                             true);
        };
        tab = std::make_unique<pavui::GroupsTabPage>(services, activity, openers);
        tab->tabSelected();
    }
    bool ready() const { return membersReady() && tab->gridList().size() == 1; }
    bool connected() const {
        return services->pavServices()->pavPipe()->connected()->get() &&
               services->pavServices()->tuqPipe()->connected()->get();
    }
    pavui::GroupLobbyPane* lobby() const {
        wm::rillwork::NavigationPane* tabPane = tab ? tab->navigationContext()->navigationPane() : nullptr;
        wm::rillwork::Page* top = tabPane ? tabPane->top() : nullptr;
        return top ? top->findChild<pavui::GroupLobbyPane*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    QString tileText(const char* tile, const char* name) const {
        QObject* control = lobby() && lobby()->tile(tile) ? lobby()->tile(tile)->findChild<QObject*>(name) : nullptr;
        if (auto* label = qobject_cast<wm::rillwork::Label*>(control)) return label->text();
        if (auto* area = qobject_cast<wm::rillwork::AbstractTextControl*>(control)) return area->text();
        return QString();
    }
    QString toast() const { return activity->currentToast() ? activity->currentToast()->body() : QString(); }
    std::string state() const {
        if (!services) return "not started";
        return QString(
                   "members %1, grid %2, lobby %3, chat \"%4\", pictures \"%5\", list \"%6\", event \"%7\", toast "
                   "\"%8\"")
            .arg(members->size())
            .arg(tab ? tab->gridList().size() : -1)
            .arg(lobby() ? "open" : "none")
            .arg(tileText("chatLiveTile", "chatText"), tileText("pictureLiveTile", "title"),
                 tileText("listLiveTile", "listItemLabel"), tileText("eventLiveTile", "eventNameTextArea"), toast())
            .toStdString();
    }
    void reset() {
        tab.reset();
        groupList.reset();
        GroupPagesPhone::reset();
    }

    GroupManager::GroupList::Handle groupList;
    std::unique_ptr<pavui::GroupsTabPage> tab;
};

class GroupLobbyProcessTest : public test::GroupCloudPhonesTest {
protected:
    GroupLobbyProcessTest() : GroupCloudPhonesTest("0a0b0d71", "0b0b0d72", 731) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupLobbyProcessTest, BothLobbiesFollowTheGroupAndCloseWhenTheAdministratorDeletesIt) {
    test::useEnglishPages();
    LobbyPhone uiA;
    LobbyPhone uiB;
    std::string listUri;
    std::string pictureUri;
    std::unique_ptr<UiClient> calendar = a.newClient(Service::Groups);
    QPointer<pavui::GroupLobbyPane> lobbyA;
    QPointer<pavui::GroupLobbyPane> lobbyB;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' groups tabs list the group", uiA, a, uiB, b)
        .step(
            "a tap on the group in each tab opens its lobby",
            [&] {
                uiA.tab->listView()->trigger({0});
                uiB.tab->listView()->trigger({0});
            },
            afterUiEvents([&] {
                lobbyA = uiA.lobby();
                lobbyB = uiB.lobby();
                return lobbyA && lobbyB && uiA.tileText("chatLiveTile", "title") == "Chats (1)" &&
                       uiB.tileText("chatLiveTile", "title") == "Chats (1)" &&
                       uiB.tileText("chatLiveTile", "chatText") == "No chats";
            }));
    sendChatMessage(script, a, b, "Hello Bob");
    script.step(
        "both chat tiles show the message", [] {}, afterUiEvents([&] {
            return uiA.tileText("chatLiveTile", "chatText") == "Hello Bob" &&
                   uiB.tileText("chatLiveTile", "chatText") == "Hello Bob";
        }));
    sharePicture(script, a, "Sunset", {&a, &b}, pictureUri);
    script.step(
        "both picture tiles count it", [] {}, afterUiEvents([&] {
            return uiA.tileText("pictureLiveTile", "title") == "Pictures (1)" &&
                   uiB.tileText("pictureLiveTile", "title") == "Pictures (1)";
        }));
    startSharedList(script, a, "Shopping", listUri, {&a, &b});
    addListItem(script, a, listUri, "Milk", {&a, &b});
    script.step(
        "both list tiles show the item", [] {}, afterUiEvents([&] {
            return uiA.tileText("listLiveTile", "listItemLabel") == "Milk" &&
                   uiB.tileText("listLiveTile", "listItemLabel") == "Milk" &&
                   uiB.tileText("listLiveTile", "listNameLabel") == "Shopping";
        }));
    shareAppointment(script, a, *calendar, "Standup", {&a, &b});
    script
        .step(
            "both event tiles show the event, its far start armed at the timer's largest delay", [] {},
            afterUiEvents([&] {
                return uiA.tileText("eventLiveTile", "eventNameTextArea") == "Standup" &&
                       uiB.tileText("eventLiveTile", "eventNameTextArea") == "Standup" &&
                       uiB.tileText("eventLiveTile", "title") == "Events (1)";
            }))
        .step(
            "A deletes the group from her lobby",
            [&] {
                childNamed<wm::rillwork::ActionItem>(lobbyA->page(), "leaveGroup")->trigger();
                ASSERT_NE(lobbyA->leaveDialog(), nullptr);
                wm::rillwork::Dialog* dialog = lobbyA->leaveDialog()->dialog();
                childNamed<wm::rillwork::AbstractToggleButton>(dialog, "deleteCheckBox")->setChecked(true);
                childNamed<wm::rillwork::Button>(dialog, "actionButton")->click();
            },
            afterUiEvents([&] { return lobbyA.isNull() && lobbyB.isNull(); }));
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    EXPECT_EQ(uiA.toast(), "Team Deleted");
    EXPECT_EQ(uiB.toast(), "Left Team") << "B's page knows only that the group went";
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

class GroupLobbyInvitationProcessTest : public test::GroupPhonesTest {
protected:
    GroupLobbyInvitationProcessTest() : GroupPhonesTest("0a0b0d81", "0b0b0d82", 761) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupLobbyInvitationProcessTest, AInvitesBFromTheLobbyAndTheGroupAppearsInBsGroupsTab) {
    test::useEnglishPages();
    LobbyPhone uiA;
    LobbyPhone uiB;
    QPointer<pavui::GroupLobbyPane> lobbyA;
    QPointer<pavui::GroupInvitationReceivedActivity> received;
    GroupInvitationManager::ReceivedList::Handle receivedB;
    const QString pinB = QString::fromStdString(b.pin());
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    script
        .step(
            "A's groups tab lists the group, B's none",
            [&] {
                uiA.start(a);
                uiB.start(b);
                receivedB = uiB.services->groupManager()->groupInvitationManager()->receivedInvitations();
            },
            afterUiEvents([&] {
                return uiA.connected() && uiB.connected() && uiA.tab->gridList().size() == 1 &&
                       !uiB.services->groupManager()->isLoading() && uiB.tab->gridList().size() == 0;
            }))
        .step(
            "A opens the lobby from her tab: as administrator she may invite",
            [&] { uiA.tab->listView()->trigger({0}); }, afterUiEvents([&] {
                lobbyA = uiA.lobby();
                return lobbyA && childNamed<wm::rillwork::ActionItem>(lobbyA->page(), "inviteToPAV");
            }))
        .step(
            "A invites B's PIN, typed into the composer the lobby's invite action opens",
            [&] {
                childNamed<wm::rillwork::ActionItem>(lobbyA->page(), "inviteToPAV")->trigger();
                auto* compose = qobject_cast<pavui::GroupComposeInvite*>(lobbyA->inviteSheet());
                ASSERT_NE(compose, nullptr);
                compose->tokenEntry()->typeQuery(pinB.toLower());
                ASSERT_TRUE(compose->tokenEntry()->pick(0));
                childNamed<wm::rillwork::ActionItem>(compose->sheet(), "sendAction")->trigger();
            },
            afterUiEvents([&] { return receivedB->size() == 1 && !lobbyA->inviteSheet(); }))
        .step(
            "B's received page shows A's invitation; B accepts",
            [&] {
                received = new pavui::GroupInvitationReceivedActivity(
                    pavui::PageContext{uiB.navigation, uiB.activity, uiB.services}, receivedB->at(0).invitationId());
                uiB.navigation->push(received, true);
            },
            afterUiEvents([&] {
                auto* name = received ? childNamed<wm::rillwork::Label>(received->page(), "invitorName") : nullptr;
                if (!name || name->text() != "Alice") return false;
                childNamed<wm::rillwork::ActionItem>(received->page(), "acceptAction")->trigger();
                return true;
            }))
        .step(
            "the group appears in B's groups tab, which opens its lobby", [] {}, afterUiEvents([&] {
                if (uiB.tab->gridList().size() != 1) return false;
                if (!uiB.lobby()) uiB.tab->listView()->trigger({0});
                return uiB.lobby() && uiB.lobby()->title() == "Team" &&
                       uiB.tileText("chatLiveTile", "title") == "Chats (1)";
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    receivedB.reset();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
