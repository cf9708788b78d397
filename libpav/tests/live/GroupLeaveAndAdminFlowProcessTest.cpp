// Leaving a group and gaining its administration as users take them, on two whole phones:
// Alice, the only member of her group, asks to leave it from the Groups tab and from its lobby and
// is asked the same question both times, from the first moment it shows; she deletes it and her
// groups service removes it. Bob, a member of Alice's other group, enters its administration
// password in the group's settings: he becomes an administrator and is told so, not that he was
// added to a group he was in already.
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupLeaveAndAdminFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupLeaveAndAdminFlowProcessTest() : PavFlowPhonesTest("9a43", 1533) {}

    // Every text the leave question showed while it was open, each scene's texts joined; the step
    // is done once the question reads the expected last-member texts.
    static bool watchQuestion(test::PavUser& user, QStringList& seen) {
        if (!user.look()) return false;
        if (!user.dialogOpen()) return false;
        const QString texts = user.front().join(" | ");
        if (!seen.contains(texts)) seen << texts;
        return user.shows("You are the last member of this group. Leaving deletes it.") && user.shows("Delete Group");
    }
};

TEST_F(GroupLeaveAndAdminFlowProcessTest, TheLastMemberIsAskedOneQuestionFromTheTabAndFromTheLobby) {
    Phone& a = phone(0);
    test::PavUser& alice = user(0);
    auto fromTab = std::make_shared<QStringList>();
    auto fromLobby = std::make_shared<QStringList>();
    pav::testing::Script script;
    setUp(script);
    createGroup(script, a, "Solo", "c1");
    test::openPav(script, alice);
    script
        .step(
            "Alice's Groups tab lists her group", [&alice] { alice.drive("tab groups"); },
            [&alice] { return alice.look() && (alice.rowShows("Solo") || alice.shows("Solo")); })
        .step(
            "she asks to leave it from its row: the question says leaving deletes it",
            [&alice] { alice.drive("trigger Leave Group"); },
            [&alice, fromTab] {
                const bool asked = watchQuestion(alice, *fromTab);
                return asked && !alice.shows("Delete the group for everyone");
            })
        .step(
            "she cancels, and opens the group's lobby",
            [&alice] {
                alice.drive("tap Cancel");
                alice.drive("tap Solo");
            },
            [&alice] { return alice.look() && !alice.dialogOpen() && alice.frontIs("groupLobbyPane"); })
        .step(
            "she asks to leave it from the lobby: the same question", [&alice] { alice.drive("trigger Leave Group"); },
            [&alice, fromLobby] { return watchQuestion(alice, *fromLobby); })
        .step(
            "she deletes it: her groups service removes it", [&alice] { alice.drive("tap Delete Group"); },
            [&a] { return groupsUi(a).replied({R"("listRemove":{"type":"group")"}); });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(fromTab->size(), 1) << fromTab->join("\n").toStdString();
    EXPECT_EQ(*fromTab, *fromLobby) << fromLobby->join("\n").toStdString();
}

// The question sends the leave itself: the row that asked it sends nothing more, so the groups
// service never gets a second leave for a group already gone.
TEST_F(GroupLeaveAndAdminFlowProcessTest, TheSoleAdministratorLeavingFromTheTabHandsOverAndLeavesOnce) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    const std::string bobAdmin = R"("uri":")" + memberUri(b) + R"(","isAdmin":true)";
    script
        .step(
            "Alice's Groups tab lists the group", [&alice] { alice.drive("tab groups"); },
            [&alice] { return alice.look() && (alice.rowShows("Team") || alice.shows("Team")); })
        .step(
            "she asks to leave it from its row", [&alice] { alice.drive("trigger Leave Group"); },
            [&alice] { return alice.look() && alice.dialogOpen() && alice.shows("Leave Group"); })
        .step(
            "she leaves: Bob becomes its administrator and her groups service removes it",
            [&alice] { alice.drive("tap Leave Group"); },
            [&a, &b, bobAdmin] {
                return groupsUi(a).replied({R"("listRemove":{"type":"group")"}) &&
                       groupsUi(b).replied({R"("listChange":{"type":"groupMember")", bobAdmin});
            })
        .step(
            "she is told she left", [] {},
            [&alice] {
                if (!alice.look() || !alice.toasted("Left Team")) return false;
                // A second request would follow the first within moments: wait them out.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return true;
            });
    EXPECT_EQ(run(script), "");
    EXPECT_FALSE(a.logged(Service::Groups, "Failed to find group by groupUri for groupLeave"));
}

TEST_F(GroupLeaveAndAdminFlowProcessTest, AMemberGainingAdministrationByPasswordIsToldHeIsAnAdministrator) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpTeam(script, st_group);
    script.step(
        "Alice's groups service sets the group's administration password",
        [&a] {
            ASSERT_TRUE(groupsUi(a).request(
                request("groupAdminSetPassword", {{"groupUri", st_group}, {"setAdministratorPassword", "pw-42"}})));
        },
        [&b] {
            return groupsUi(b).replied({R"("listChange":{"type":"group")", R"("canRequestAdminByPassword":true)"});
        });
    test::openPav(script, bob);
    script
        .step(
            "Bob opens the group's settings", [&bob] { bob.drive("tab groups"); },
            [&bob] {
                if (!bob.look()) return false;
                if (bob.frontIs("groupLobbyPane")) {
                    bob.act("trigger Group Settings");
                } else if (bob.rowShows("Team") || bob.shows("Team")) {
                    bob.act("tap Team");
                }
                return bob.look() && bob.shows("Enter Password");
            })
        .step(
            "he enters the password",
            [&bob] {
                bob.drive("tap Enter Password");
                bob.drive("type passwordInput", {{"text", "pw-42"}});
                bob.drive("trigger Enter");
            },
            [&b] {
                return groupsUi(b).replied({R"("listChange":{"type":"group")", R"("isAdmin":true)"});
            })
        .step(
            "his settings show the administrators, and he is told he is one now", [] {},
            [&bob] {
                if (!bob.look() || bob.sheetOpen() || !bob.shows("Administrators (2)")) return false;
                if (!bob.toasted("You are now an administrator of Team.")) return false;
                // A notice of the change comes within moments of it: wait them out.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return bob.look();
            });
    EXPECT_EQ(run(script), "");
    EXPECT_FALSE(bob.toasted("Added to")) << bob.sceneText();
}

}  // namespace
}  // namespace pav
