// A group's Invite sheet as a user takes it, on two whole phones whose users are contacts: in her
// group's lobby Alice triggers Invite, types Bob's name into the recipients field, taps the
// completion her address book offers (Bob with his PIN) and sends; her Invites tab lists it among
// those she sent, and it opens under its title; Bob's Invites tab lists the group invitation, his
// Accept makes him a member, and each phone's groups service then lists the other as a member of
// the group, Alice's lobby counting two. An e-mail address entered as the invitee brings a note
// that the invitation goes by e-mail, drawn as a paragraph of its own over the invitation's text.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;

class GroupInviteSheetFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupInviteSheetFlowProcessTest() : PavFlowPhonesTest("1b01", 633) {}
};

TEST_F(GroupInviteSheetFlowProcessTest, AContactTypedOnTheGroupsInviteSheetBecomesAMemberOnBothPhones) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    // Alice's address book holds Bob with his PIN.
    const std::string book = a.home() + "/contacts.json";
    pav::testing::writeWhole(book, R"([{"id": 1, "displayName": "Bob Baker", "attributes": [)"
                                   R"({"kind": 18, "subKind": 51, "value": ")" +
                                       b.pin() + R"("}]}])");
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    test::openPav(script, alice, {"ZEL_DEVICE_CONTACTS=" + book});
    test::openPav(script, bob);
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "its Invite opens the group's Invite sheet", [&alice] { alice.drive("trigger Invite"); },
            [&alice] { return alice.look() && alice.frontIs("groupComposeInviteSheet"); })
        .step(
            "she types Bob's name: her address book's Bob Baker is offered",
            [&alice] {
                alice.drive("type tokenEntry", {{"text", "Bob"}});
            },
            [&alice] { return alice.look() && alice.shows("Bob Baker"); })
        .step(
            "she taps him and sends: Bob's groups service lists the invitation from Alice",
            [&alice] {
                alice.drive("tap Bob Baker");
                alice.drive("trigger Send");
            },
            [&alice, &b] {
                return alice.look() && !alice.frontIs("groupComposeInviteSheet") &&
                       groupsUi(b).replied(
                           {R"("listAdd":{"type":"groupInvitation")", R"("inviterDisplayName":"Alice")"});
            })
        .step(
            "Alice's Invites tab lists it among those she sent; a tap opens it under its title",
            [&alice] {
                alice.drive("tab invitations");
                alice.drive("tap Sent (1)");
            },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.rowShows("Pending: Team")) alice.act("tap Pending: Team");
                return alice.look() && alice.frontIs("sentGroupInvitation") && alice.shows("Group Invitation") &&
                       alice.shows("Invited to Team");
            });
    test::drawnWhole(script, alice, "the sent invitation is drawn whole", shot("sent-group-invitation"));
    script
        .step(
            "Bob's Invites tab shows it; a tap opens it with Accept", [&bob] { bob.drive("tab invitations"); },
            [&bob] {
                if (!bob.look()) return false;
                if (bob.rowShows("Pending: Team")) bob.act("tap Pending: Team");
                return bob.look() && bob.frontIs("receivedGroupInvitation") && bob.shows("Accept");
            })
        .step(
            "Accept: Alice's groups service lists Bob as a member, Bob's lists Alice in the group",
            [&bob] { bob.drive("trigger Accept"); },
            [&a, &b] {
                return groupsUi(a).replied({R"("listAdd":{"type":"groupMember")", memberUri(b)}) &&
                       groupsUi(b).replied({R"("type":"group","elements":[{"name":"Team")"}) &&
                       groupsUi(b).replied({R"("listAdd":{"type":"groupMember")", memberUri(a)});
            })
        .step(
            "back on her Groups tab, Alice's lobby counts two members", [&alice] { alice.drive("tab groups"); },
            [&alice] { return alice.look() && alice.shows("2 members"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(GroupInviteSheetFlowProcessTest, AnEmailInviteeBringsANoteSetApartFromTheInvitation) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    createGroup(script, phone(0), "Team", "c1");
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "on the group's Invite sheet she enters an e-mail address",
            [&alice] {
                alice.drive("trigger Invite");
                alice.drive("type tokenEntry", {{"text", "ann.lake@example.com"}});
                alice.drive("submit tokenEntry");
            },
            [&alice] {
                return alice.look() && alice.frontIs("groupComposeInviteSheet") &&
                       alice.shows("Invitations to e-mail addresses are sent from your default e-mail account.");
            })
        .step("the note is drawn apart from the invitation's text under it", [this, &alice] {
            const test::DrawnScreen screen(alice, shot("group-invite-email"));
            ASSERT_TRUE(screen.drawn());
            const QRect note = screen.control("distributionListWarning");
            const QRect invitation = screen.control("message");
            ASSERT_FALSE(note.isNull()) << screen.describe("distributionListWarning");
            ASSERT_FALSE(invitation.isNull()) << screen.describe("message");
            // A paragraph's gap at least: a line of its own.
            EXPECT_GE(invitation.top() - note.bottom(), 20)
                << "note " << note.top() << "-" << note.bottom() << ", invitation from " << invitation.top();
            EXPECT_EQ(screen.faults(), QStringList());
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
