// A group's member count as its users read it, on two whole phones whose users share the group
// "Team" (Alice its administrator, Bob its member), both pavs driven only through their controls:
// each lobby and each chat of the group counts two; Bob leaves from his lobby, and Alice's chat,
// open meanwhile, counts one, as her lobby, her group profile (banner and members) and the group
// picker of her Contacts tab do; she invites him again from that picker, he accepts on his Invites
// tab, and her chat, open meanwhile, counts two again, as her lobby and profile and his lobby do;
// her picker then offers no group for him, and says why. Each count is read where it is drawn.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupMemberCountFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupMemberCountFlowProcessTest() : PavFlowPhonesTest("6e21", 1901) {}

    // A step: the user's screen, drawn into NAME.png, is the page, its counts (the banner's, and a
    // members view's) drawn whole as those texts, no toast over the banner's, with no fault.
    void countDrawn(pav::testing::Script& script, test::PavUser& user, const char* name, const QString& page,
                    const QStringList& counts) {
        script.step(
            user.phone().name() + "'s " + name + " is drawn counting " + counts.join(", ").toStdString(), [] {},
            [this, &user, name, page, counts] {
                if (!user.look() || !user.frontIs(page) || !user.shows(counts.first())) return false;
                const test::DrawnScreen screen(user, shot(name));
                if (screen.texts("numberOfMembers") != counts) return false;
                for (const QRect& toast : screen.toasts())
                    if (toast.intersects(screen.control("numberOfMembers"))) return false;
                EXPECT_EQ(screen.faults(), QStringList()) << name;
                return true;
            });
    }
    // The user, on the group's lobby, opens its one chat: done when the chat is in front.
    static void openTheChat(pav::testing::Script& script, test::PavUser& user) {
        script.step(
            user.phone().name() + " opens the group's chat from the lobby's Chats tile",
            [&user] { user.drive("tap Chats (1)"); },
            [&user] { return user.look() && user.frontIs("groupConversationPane"); });
    }
    // Alice, on the lobby, opens the group's profile: its banner and its members view count alike.
    void profileCounts(pav::testing::Script& script, const char* name, const QString& count, int members) {
        test::PavUser& alice = user(0);
        script.step(
            "Alice opens the group's profile", [&alice] { alice.drive("trigger Group Profile"); },
            [&alice, members] {
                return alice.look() && alice.frontIs("groupProfilePane") &&
                       alice.shows(QString("Members (%1)").arg(members));
            });
        countDrawn(script, alice, name, "groupProfilePane", {count, QString("Members (%1)").arg(members)});
        test::backToGroupLobby(script, alice);
    }
};

TEST_F(GroupMemberCountFlowProcessTest, EveryPageCountsTheMembersAlikeAndFollowsALeaveAndAJoin) {
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    test::openPav(script, bob);
    test::openGroupLobby(script, alice, "Team");
    countDrawn(script, alice, "alice-lobby", "groupLobbyPane", {"2 members"});
    test::openGroupLobby(script, bob, "Team");
    countDrawn(script, bob, "bob-lobby", "groupLobbyPane", {"2 members"});
    openTheChat(script, bob);
    countDrawn(script, bob, "bob-chat", "groupConversationPane", {"2 members"});
    openTheChat(script, alice);
    countDrawn(script, alice, "alice-chat", "groupConversationPane", {"2 members"});

    test::backToGroupLobby(script, bob);
    script.step(
        "Bob leaves the group from his lobby", [&bob] { bob.drive("trigger Leave Group"); },
        [&bob] {
            if (!bob.look() || !bob.dialogOpen() || !bob.shows("Are you sure you want to leave this group?"))
                return false;
            return bob.act("tap Leave") == "ok";
        });
    countDrawn(script, alice, "alice-chat-left", "groupConversationPane", {"1 member"});
    test::backToGroupLobby(script, alice);
    countDrawn(script, alice, "alice-lobby-left", "groupLobbyPane", {"1 member"});
    profileCounts(script, "alice-profile-left", "1 member", 1);

    script
        .step(
            "on her Contacts tab Alice invites Bob to a group: the picker lists Team counting one member",
            [&alice] {
                alice.drive("tab contacts");
                EXPECT_EQ(alice.actOn("Bob: Invite to Group"), "ok");
            },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("groupPicker") || !alice.rowShows("Team")) return false;
                const test::DrawnScreen screen(alice, shot("alice-picker-left"));
                EXPECT_EQ(screen.faults(), QStringList());
                return screen.drewText("1 Member");
            })
        .step(
            "she picks Team and invites: Bob's groups service lists the invitation",
            [&alice] {
                alice.drive("tap Team");
                alice.drive("trigger Invite");
            },
            [&alice, &b] {
                return alice.look() && !alice.sheetOpen() &&
                       groupsUi(b).count(R"("listAdd":{"type":"groupInvitation")") >= 2;
            })
        .step(
            "back on her Groups tab, the lobby is in front", [&alice] { alice.drive("tab groups"); },
            [&alice] { return alice.look() && alice.frontIs("groupLobbyPane"); });
    openTheChat(script, alice);
    countDrawn(script, alice, "alice-chat-alone", "groupConversationPane", {"1 member"});
    script.step(
        "Bob opens the invitation on his Invites tab and accepts it", [&bob] { bob.drive("tab invitations"); },
        [&bob] {
            if (!bob.look()) return false;
            if (bob.rowShows("Pending: Team")) bob.act("tap Pending: Team");
            if (!bob.look() || !bob.frontIs("receivedGroupInvitation") || !bob.shows("Accept")) return false;
            return bob.act("trigger Accept") == "ok";
        });
    countDrawn(script, alice, "alice-chat-joined", "groupConversationPane", {"2 members"});
    test::backToGroupLobby(script, alice);
    countDrawn(script, alice, "alice-lobby-joined", "groupLobbyPane", {"2 members"});
    profileCounts(script, "alice-profile-joined", "2 members", 2);
    test::openGroupLobby(script, bob, "Team");
    countDrawn(script, bob, "bob-lobby-joined", "groupLobbyPane", {"2 members"});
    script.step(
        "Alice's picker for Bob now lists no group, and says why",
        [&alice] {
            alice.drive("tab contacts");
            EXPECT_EQ(alice.actOn("Bob: Invite to Group"), "ok");
        },
        [this, &alice] {
            const QString why =
                "No group to invite to. This contact is already a member of every group you can "
                "invite into.";
            if (!alice.look() || !alice.frontIs("groupPicker") || !alice.shows(why)) return false;
            EXPECT_TRUE(alice.rows().isEmpty());
            const test::DrawnScreen screen(alice, shot("alice-picker-joined"));
            const QStringList drawn = screen.texts("noGroupLabel");
            EXPECT_FALSE(drawn.isEmpty() || drawn.join(' ').contains("(cut)")) << screen.describe("noGroupLabel");
            EXPECT_EQ(screen.faults(), QStringList());
            return true;
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
