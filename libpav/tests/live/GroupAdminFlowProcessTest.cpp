// What an administrator does to her group on its pages, on two whole phones whose users share the
// group "Team", Alice's pav driven only through its controls and the file she picks: she deletes
// the group for everyone from the leave dialog; she makes Bob an administrator from the picker of
// her administrators' list; she gives the group a picture of hers from its profile. Each time
// Bob's groups service tells of it.
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupAdminFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupAdminFlowProcessTest() : PavFlowPhonesTest("3c01", 1301) {}

    // Alice administers "Team", of which Bob is a member; her pav shows its lobby.
    void aliceInHerLobby(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        setUpTeam(script, st_group);
        test::openPav(script, alice);
        test::openGroupLobby(script, alice, "Team");
    }
};

TEST_F(GroupAdminFlowProcessTest, TheAdministratorChecksDeleteInTheLeaveDialogAndTheGroupIsGoneOnBothPhones) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceInHerLobby(script);
    script
        .step(
            "Leave Group asks whether to leave it or to delete it for everyone",
            [&alice] { alice.drive("trigger Leave Group"); },
            [&alice] {
                return alice.look() && alice.frontIs("confirmGroupDeleteDialog") && alice.shows("Leave Team") &&
                       alice.shows("Delete the group for everyone") && alice.shows("Leave Group");
            })
        .step(
            "she checks the delete: the dialog's action turns to deleting the group",
            [&alice] { alice.drive("tap Delete the group for everyone"); },
            [&alice] { return alice.look() && alice.shows("Delete Group") && !alice.shows("Leave Group"); })
        .step(
            "she deletes it: her pav says so and her groups no longer list it",
            [&alice] { alice.drive("tap Delete Group"); },
            [&alice] {
                return alice.look() && !alice.dialogOpen() && alice.toasted("Team Deleted") &&
                       alice.activeTab() == "groups" && !alice.rowShows("Team") && !alice.shows("Team");
            })
        .step(
            "Bob's groups service removes the group", [] {},
            [&b] {
                return groupsUi(b).replied({R"("listRemove":{"type":"group")", st_group});
            });
    EXPECT_EQ(run(script), "");
    for (std::string const& reply : groupsUi(b).replies())
        EXPECT_EQ(reply.find("groupLeave"), std::string::npos) << "deleted, not left: " << reply;
}

TEST_F(GroupAdminFlowProcessTest, TheAdministratorPicksBobInHerListsPickerAndBobBecomesAdministrator) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceInHerLobby(script);
    script
        .step(
            "her group's settings count one administrator", [&alice] { alice.drive("trigger Group Settings"); },
            [&alice] {
                return alice.look() && alice.frontIs("groupSettingsPane") && alice.shows("Administrators (1)");
            })
        .step(
            "View opens the administrators' list: only she is there", [&alice] { alice.drive("tap View"); },
            [&alice] {
                return alice.look() && alice.frontIs("groupAdministratorListPage") && alice.rowShows("Alice") &&
                       !alice.rowShows("Bob");
            })
        .step(
            "Add offers the members who are not administrators, by name", [&alice] { alice.drive("trigger Add"); },
            [&alice] {
                return alice.look() && alice.frontIs("groupContactPickerSheet") && alice.shows("Select Members") &&
                       alice.rowShows("Bob") && !alice.rowShows("Alice");
            })
        .step(
            "she picks Bob and is done: the list shows him",
            [&alice] {
                alice.drive("tap Bob");
                alice.drive("trigger Done");
            },
            [&alice] {
                return alice.look() && !alice.sheetOpen() && alice.frontIs("groupAdministratorListPage") &&
                       alice.rowShows("Bob") && alice.rowShows("Alice");
            })
        .step(
            "Bob's groups service lists him as administrator", [] {},
            [&b] {
                return groupsUi(b).replied({R"("type":"groupMember")", memberUri(b), R"("isAdmin":true)"}) &&
                       groupsUi(b).replied({R"("listChange":{"type":"group")", R"("isAdmin":true)"});
            });
    EXPECT_EQ(run(script), "");
}

TEST_F(GroupAdminFlowProcessTest, TheAdministratorTouchesTheGroupsPictureOnItsProfileAndPicksOneOfHersThatBobGets) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const std::string photo = inSharedFolder(
        0, "team.jpg", pav::testing::encodePicture(pav::testing::makePicture(640, 480, true), "jpeg", 85));
    pav::testing::Script script;
    aliceInHerLobby(script);
    script
        .step(
            "Group Profile shows the group with its picture, which she can touch",
            [&alice] { alice.drive("trigger Group Profile"); },
            [&alice] { return alice.look() && alice.frontIs("groupProfilePane") && alice.controlIndex("avatar") >= 0; })
        .step(
            "touching the picture opens the group's icons",
            [&alice] { EXPECT_EQ(alice.actOn("avatar"), "ok") << alice.sceneText(); },
            [&alice] { return alice.look() && alice.sheetOpen() && alice.shows("Add Picture"); })
        .step(
            "Add Picture with the picture she picks closes them",
            [&alice, photo] {
                alice.drive("pick file", {{"path", photo}});
                alice.drive("trigger Add Picture");
            },
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.frontIs("groupProfilePane"); })
        .step(
            "Bob's groups service lists the group with its new picture", [] {},
            [&b] {
                return groupsUi(b).replied({R"("listChange":{"type":"group")", R"("customIcon":"/)"});
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
