// The on-screen keyboard on the roads a user takes one step after another, on two whole phones, Alice's
// pav driven only through its controls. After the emoticon pad the chat keeps its banner, its bar
// (Back, Send, Attach) and its composer above the keyboard, and Send on the bar sends what she typed
// to Bob. A typed composer gives the keyboard up to the Attach sheet and to the voice-note recorder
// that replaces it (whose Cancel and Send stay in reach, no keys typing into the hidden composer),
// and keeps what was typed for when she comes back, the chat left and opened again too; a group
// chat's Chat History sheet and New Group's Group Icon picker show no keyboard either, the picker's
// last icon in reach. Each screen is drawn without a fault.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class KeyboardRoadsFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    KeyboardRoadsFlowProcessTest() : PavFlowPhonesTest("4e21", 2621) {}

    // Alice's pav opened on her chat with Bob from her Contacts tab.
    void openChatWithBob(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script.step(
            "Alice opens her chat with Bob from her Contacts tab", [&alice] { alice.drive("tab contacts"); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("contactsPage") && alice.rowShows("Bob")) alice.act("tap Bob");
                return alice.look() && alice.shows("End Chat");
            });
    }
    // What the on-screen keyboard is up for (the field's label), empty while it is down.
    static QString keyboard(test::PavUser& user) { return user.scene()["keyboard"].toString(); }
    // The screen drawn without a fault.
    void drawnWhole(test::PavUser& user, char const* name) {
        const test::DrawnScreen screen(user, shot(name));
        ASSERT_TRUE(screen.drawn()) << name;
        EXPECT_EQ(screen.faults().join('\n').toStdString(), "") << name;
    }
};

TEST_F(KeyboardRoadsFlowProcessTest, AfterTheEmoticonPadTheChatSendsFromItsBar) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    test::openPav(script, alice);
    openChatWithBob(script);
    script
        .step(
            "she opens the emoticon pad: it takes the keyboard's place",
            [&alice] { EXPECT_EQ(alice.actOn("emoticonButton"), "ok"); },
            [&alice] { return alice.look() && alice.controlIndex(":)") >= 0 && keyboard(alice).isEmpty(); })
        .step(
            "she picks :) and taps the composer: the keyboard comes up in the pad's place",
            [&alice] {
                alice.drive("tap :)");
                EXPECT_EQ(alice.actOn("Write a message"), "ok");
            },
            [&alice] { return alice.look() && keyboard(alice) == "Write a message"; })
        .step("the chat is laid out above the keyboard, its banner, bar and composer drawn without a fault",
              [this, &alice] {
                  drawnWhole(alice, "keyboard-after-pad");
                  for (const char* label : {"Back", "Send", "Attach", "attachButton", "Bob / Available"})
                      EXPECT_GE(alice.controlIndex(label), 0) << label << "\n" << alice.sceneText();
              })
        .step(
            "she types and presses Send on the bar: Bob's phone shows the text",
            [&alice] {
                alice.drive("type Write a message", {{"text", ":) at the lake at six"}});
                alice.drive("trigger Send");
            },
            [this] { return receivedText(1, ":) at the lake at six"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(KeyboardRoadsFlowProcessTest, WhatCoversOrReplacesATypedFieldTakesTheKeyboardAndKeepsTheText) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpTeam(script, "tuqpim://group/1");
    test::openPav(script, alice);
    openChatWithBob(script);
    script
        .step(
            "she types half a thought",
            [&alice] {
                alice.drive("type Write a message", {{"text", "Half a thought"}});
            },
            [&alice] { return alice.look() && keyboard(alice) == "Write a message"; })
        .step(
            "Attach: its sheet shows without the keyboard", [&alice] { alice.drive("trigger Attach"); },
            [&alice] { return alice.look() && alice.sheetOpen() && keyboard(alice).isEmpty(); })
        .step("the sheet is drawn without a fault", [this, &alice] { drawnWhole(alice, "attach-sheet"); })
        .step(
            "Voice Note: the recorder replaces the composer, the keyboard down",
            [&alice] { alice.drive("tap Voice Note"); },
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.shows("Re-Record"); })
        .step("the recorder's button and its bar's Cancel are in reach (Send waits for a note), no field is typed",
              [this, &alice] {
                  EXPECT_TRUE(keyboard(alice).isEmpty());
                  EXPECT_GE(alice.controlIndex("Cancel"), 0) << alice.sceneText();
                  EXPECT_GE(alice.controlIndex("iconState"), 0) << alice.sceneText();
                  EXPECT_LT(alice.controlIndex("Write a message"), 0) << alice.sceneText();
                  EXPECT_NE(alice.act("type Write a message", {{"text", "lost"}}), "ok");
                  drawnWhole(alice, "recorder");
              })
        .step(
            "Cancel brings the composer back with what she typed, the keyboard down",
            [&alice] { alice.drive("trigger Cancel"); },
            [&alice] {
                return alice.look() && alice.shows("Half a thought") && alice.controlIndex("Write a message") >= 0 &&
                       keyboard(alice).isEmpty();
            })
        .step(
            "she leaves the chat and opens it again: what she typed is there",
            [&alice] {
                alice.back();
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.shows("End Chat") && alice.shows("Half a thought"); });
    test::openGroupLobby(script, alice, "Team");
    test::openGroupChat(script, alice, "Chats (1)", "General Discussion");
    script
        .step(
            "in the group's chat she types, then opens Chat History: the sheet shows without the keyboard",
            [&alice] {
                alice.drive("type Write a message", {{"text", "Bring the maps"}});
                alice.drive("trigger Chat History");
            },
            [&alice] { return alice.look() && alice.sheetOpen() && keyboard(alice).isEmpty(); })
        .step("Chat History is drawn without a fault", [this, &alice] { drawnWhole(alice, "chat-history"); })
        .step(
            "closed, the chat shows what she typed, the keyboard down", [&alice] { alice.drive("trigger Cancel"); },
            [&alice] {
                return alice.look() && !alice.sheetOpen() && alice.shows("Bring the maps") && keyboard(alice).isEmpty();
            })
        .step(
            "she goes back to her Groups tab", [] {},
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("groupsTabPage")) return true;
                alice.act("back");
                return false;
            })
        .step(
            "New Group: she names it, then opens the Group Icon picker: no keyboard over its icons",
            [&alice] {
                alice.drive("trigger Create Group");
                alice.drive("type Group Name", {{"text", "Lake Club"}});
                EXPECT_EQ(alice.actOn("groupIcon"), "ok");
            },
            [&alice] { return alice.look() && alice.shows("Group Icon") && keyboard(alice).isEmpty(); })
        .step("the picker is drawn without a fault, its last icon in reach",
              [this, &alice] {
                  drawnWhole(alice, "group-icon-picker");
                  EXPECT_EQ(alice.actOn("Picture 15"), "ok") << alice.sceneText();
              })
        .step(
            "back on New Group, the name she typed is kept", [] {},
            [&alice] { return alice.look() && alice.shows("New Group") && alice.shows("Lake Club"); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
