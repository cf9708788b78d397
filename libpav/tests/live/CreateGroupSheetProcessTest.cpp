// The create group sheet on a whole phone: A fills the sheet and saves, the groups service answers
// under the sheet's cookie, the lobby opener gets the new group and the sheet closes; A then
// invites B into it and B joins.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/CreateGroupSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/TextControls.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

using test::PhoneUi;

class CreateGroupSheetProcessTest : public test::GroupPhonesTest {
protected:
    CreateGroupSheetProcessTest() : GroupPhonesTest("0a0b0c91", "0b0b0c92", 131) {}

    test::TemporaryHome m_home;
    test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(CreateGroupSheetProcessTest, TheSheetCreatesAGroupThatBCanJoin) {
    std::unique_ptr<PhoneUi> uiA;
    std::unique_ptr<PhoneUi> uiB;
    QSharedPointer<GroupInvitationManager> invitationsB;
    GroupManager::GroupList::Handle groupsA;
    GroupManager::GroupList::Handle groupsB;
    QPointer<pavui::CreateGroupSheet> sheet;
    QStringList lobbies;
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhones(script, m_server, m_phones);
    makeContacts(script, m_server, m_phones);
    script
        .step(
            "A opens the sheet, names the group and saves",
            [&] {
                uiA = std::make_unique<PhoneUi>(a);
                uiB = std::make_unique<PhoneUi>(b);
                // As the groups tab does.
                groupsA = uiA->groups->groups();
                sheet = new pavui::CreateGroupSheet({}, {}, uiA->groups,
                                                    [&](pavui::SpNavigationContext, QString uri) { lobbies << uri; });
                sheet->sheet()->findChild<pavui::SmartTextArea*>("groupName")->textArea()->type("Climbers");
                sheet->sheet()->findChild<wm::rillwork::ActionItem*>("saveButton")->trigger();
            },
            afterUiEvents([&] { return !lobbies.isEmpty(); }))
        .step(
            "the lobby opener has A's new group and the sheet is gone; A invites B",
            [&] {
                ASSERT_EQ(lobbies.size(), 1);
                iface::testing::turnLoop();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(sheet.isNull());
                EXPECT_EQ(uiA->groups->group(lobbies[0]).name(), "Climbers");
                EXPECT_TRUE(uiA->groups->group(lobbies[0]).isAdmin());
                invitationsB = uiB->groups->groupInvitationManager();
                uiA->groups->groupInvitationManager()->inviteMember(
                    InvitationProperties(0, QString::fromStdString(b.pin()), "Join us", -1), lobbies[0], "", "", "");
            },
            afterUiEvents([&] { return invitationsB->receivedInvitations()->size() == 1; }))
        .step(
            "B accepts and holds the group",
            [&] {
                groupsB = uiB->groups->groups();
                invitationsB->respondToInvitation(invitationsB->receivedInvitations()->at(0), "Accept", "");
            },
            afterUiEvents([&] { return uiB->groups->hasGroup(lobbies.value(0)); }))
        .step("B sees the group's name", [&] { EXPECT_EQ(uiB->groups->group(lobbies[0]).name(), "Climbers"); });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    groupsA.reset();
    groupsB.reset();
    invitationsB.reset();
    delete sheet.data();
    uiB.reset();
    uiA.reset();
}

}  // namespace
}  // namespace pav
