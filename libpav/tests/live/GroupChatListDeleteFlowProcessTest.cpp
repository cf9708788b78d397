// A group's chat list as its administrator takes it, on two whole phones whose users share a group
// with a chat besides its general discussion, Alice's pav driven only through its controls: Delete
// on the chat's row asks first, as the chat's own page does, since the chat goes for every member;
// Cancel keeps it on Bob's phone (a text written after it still reaches him there), and only
// Delete in the question removes it from Bob's groups service.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupChatListDeleteFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupChatListDeleteFlowProcessTest() : PavFlowPhonesTest("3d07", 833) {}

    // Bob's groups service told him of a text in the chat.
    bool bobGot(const std::string& chat, const std::string& text) {
        return groupsUi(phone(1)).replied(
            {R"("listAdd":{"type":"groupMessage")", chat, R"("message":")" + text + "\""});
    }
};

TEST_F(GroupChatListDeleteFlowProcessTest, DeleteOnAChatsRowAsksFirstAndCancelKeepsItForEveryMember) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    auto plans = std::make_shared<std::string>();
    pav::testing::Script script;
    setUpTeam(script, st_group);
    script.step(
        "Alice starts the chat \"Plans\" in the group; Bob's phone lists it",
        [&a] {
            ASSERT_TRUE(groupsUi(a).request(
                request("groupConversationStart", {{"groupUri", st_group}, {"name", "Plans"}, {"cookie", "p1"}})));
        },
        [&b, plans] {
            *plans = groupsUi(b).capture(
                R"re("listAdd":\{"type":"groupConversation".*?"uri":"(tuqpim://conversation/[^"]+)"[^{}]*"name":"Plans")re");
            return !plans->empty();
        });
    script.step(
        "Bob writes in it",
        [&b, plans] {
            ASSERT_TRUE(groupsUi(b).request(
                request("groupMessageSend", {{"conversationMessagesUri", *plans}, {"message", "Bring maps"}})));
        },
        [&a] {
            return groupsUi(a).replied({R"("listAdd":{"type":"groupMessage")", R"("message":"Bring maps")"});
        });
    test::openPav(script, alice);
    script.step(
        "Alice opens her group's chats from its lobby", [&alice] { alice.drive("tab groups"); },
        [&alice] {
            if (!alice.look()) return false;
            if (alice.frontIs("groupLobbyPane"))
                alice.act("trigger chatShortcut");
            else if (alice.rowShows("Team") || alice.shows("Team"))
                alice.act("tap Team");
            return alice.look() && alice.frontIs("groupChatListPane") && alice.rowShows("Plans");
        });
    script.step(
        "Delete on the row of Plans asks first",
        [&alice] { EXPECT_EQ(alice.actOn("Plans: Delete"), "ok") << alice.sceneText(); },
        [&alice] {
            return alice.look() && alice.dialogOpen() && alice.shows("Delete Chat") &&
                   alice.shows(
                       "All messages in this chat will be deleted for all members. This action cannot be "
                       "undone.");
        });
    test::drawnWhole(script, alice, "the question is drawn whole", shot("delete-group-chat-question"));
    script.step(
        "she cancels: the question goes, the chat stays in her list", [&alice] { alice.drive("tap Cancel"); },
        [&alice] {
            return alice.look() && !alice.dialogOpen() && alice.rowShows("Plans") && !alice.toasted("Chat deleted");
        });
    script.step(
        "a text of hers written after it still reaches Bob in the chat, which his phone keeps",
        [&a, plans] {
            ASSERT_TRUE(groupsUi(a).request(
                request("groupMessageSend", {{"conversationMessagesUri", *plans}, {"message", "Still here"}})));
        },
        [this, plans] {
            return bobGot(*plans, "Still here") &&
                   !groupsUi(phone(1)).replied({R"("listRemove":{"type":"groupConversation")", *plans});
        });
    script.step(
        "Delete again, and Delete in the question: the chat goes from Bob's phone",
        [&alice] {
            EXPECT_EQ(alice.actOn("Plans: Delete"), "ok") << alice.sceneText();
            alice.drive("tap Delete");
        },
        [&alice, &b, plans] {
            return groupsUi(b).replied({R"("listRemove":{"type":"groupConversation")", *plans}) && alice.look() &&
                   !alice.rowShows("Plans");
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
