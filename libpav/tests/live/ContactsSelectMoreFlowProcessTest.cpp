// Choosing contacts on the Contacts tab as a user does, on three whole phones where Alice is a
// contact of Bob and of Carol, Alice's pav driven only through its controls: Select More on Bob's
// row chooses him (his row ticked, the count on the line over the bar, a Cancel on it); Cancel
// ends choosing with nobody chosen; Select More again and a tap on Carol's row choose both, and
// the choosing's Start Chat opens the chat of the three: Alice's text there reaches both, and
// Bob's in it reaches Alice and Carol. A chosen contact deleted leaves the choice: with Bob and
// Carol chosen and Bob deleted from his row, Carol alone is chosen and Start Chat opens her chat;
// with Bob alone chosen and deleted with the choosing's Delete, choosing ends. Contacts who wrote
// Alice keep their choice through the delete as well: Carol stays chosen, her tile ticked.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ContactsSelectMoreFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ContactsSelectMoreFlowProcessTest() : PavFlowPhonesTest("5c01", 1043, 3) {}

    // Whether the user's list shows the row of that label chosen, as the driver lists it.
    static bool chosen(test::PavUser& user, const QString& label) {
        if (user.act("controls") != "ok") return false;
        for (const QJsonValue& control : user.scene()["controls"].toArray()) {
            const QJsonObject listed = control.toObject();
            if (listed["kind"].toString() == "row" && listed["label"].toString() == label)
                return listed["selected"].toBool();
        }
        return false;
    }
    // Alice's pav opens on her Contacts tab, which lists Bob and Carol.
    void openContactsOfBoth(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        setUp(script);
        aliceBetweenBobAndCarol(script);
        test::openPav(script, alice);
        script.step(
            "her Contacts tab lists both", [&alice] { alice.drive("tab contacts"); },
            [&alice] { return alice.look() && alice.rowShows("Bob") && alice.rowShows("Carol"); });
    }
    // Select More on Bob's row and a tap on Carol's row: done when both are chosen.
    void chooseBoth(pav::testing::Script& script, const std::string& what) {
        test::PavUser& alice = user(0);
        script.step(
            what,
            [&alice] {
                EXPECT_EQ(alice.actOn("Bob: Select More"), "ok") << alice.sceneText();
                alice.drive("tap Carol");
            },
            [&alice] {
                return alice.look() && alice.shows("+2 Contacts Selected") && chosen(alice, "Bob") &&
                       chosen(alice, "Carol");
            });
    }
};

TEST_F(ContactsSelectMoreFlowProcessTest, SelectMoreChoosesTheRowAndStartChatOpensAChatWithTheChosen) {
    test::PavUser& alice = user(0);
    auto chatOfBob = std::make_shared<std::string>();
    pav::testing::Script script;
    openContactsOfBoth(script);
    script
        .step(
            "Select More on Bob's row chooses him: the count and a Cancel show",
            [&alice] { EXPECT_EQ(alice.actOn("Bob: Select More"), "ok") << alice.sceneText(); },
            [&alice] { return chosen(alice, "Bob") && !chosen(alice, "Carol") && alice.controlIndex("Cancel") >= 0; })
        .step("the count and the Cancel are drawn, with a tick on his row",
              [this, &alice] {
                  const test::DrawnScreen screen(alice, shot("contacts-one-chosen"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_TRUE(screen.drewText("+1 Contact Selected")) << screen.allTexts().join(", ").toStdString();
                  EXPECT_TRUE(screen.drewText("✕ Cancel")) << screen.allTexts().join(", ").toStdString();
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "Cancel ends choosing with nobody chosen", [&alice] { alice.drive("trigger Cancel"); },
            [&alice] {
                return alice.look() && !alice.shows("+1 Contact Selected") && !chosen(alice, "Bob") &&
                       alice.controlIndex("Cancel") < 0 && alice.controlIndex("Invite to PAV") >= 0;
            });
    chooseBoth(script, "Select More on Bob's row again and a tap on Carol's row choose both");
    test::drawnWhole(script, alice, "the page choosing two is drawn whole", shot("contacts-two-chosen"));
    script
        .step(
            "Start Chat opens the chat of the three", [&alice] { alice.drive("trigger Start Chat"); },
            [&alice] { return alice.look() && alice.shows("Leave Chat") && alice.pages() == 2; })
        .step(
            "Alice's text there reaches Bob and Carol",
            [&alice] {
                alice.drive("type", {{"text", "Hello you two"}});
                alice.drive("submit");
            },
            [this, chatOfBob] {
                *chatOfBob = chatOfText(1, "Hello you two");
                return !chatOfBob->empty() && receivedText(2, "Hello you two");
            })
        .step(
            "it is a chat of the three: Bob's text in it reaches Alice and Carol",
            [this, chatOfBob] {
                ASSERT_TRUE(
                    phone(1)
                        .ui(Service::Core)
                        .request(request("textMessage", {{"to", Json::array({*chatOfBob})}, {"text", "From Bob"}})));
            },
            [this] { return receivedText(0, "From Bob") && receivedText(2, "From Bob"); });
    EXPECT_EQ(run(script), "");
}

// Alice deletes a contact as how says (ask), answering Delete to the question it asks: done when
// her list no longer shows the contact.
void deleteContact(pav::testing::Script& script, test::PavUser& alice, const QString& name, const std::string& how,
                   const std::function<void()>& ask) {
    script
        .step(how + " asks first", ask,
              [&alice, name] { return alice.look() && alice.dialogOpen() && alice.shows("Delete " + name); })
        .step(
            "Delete in the question: the row goes", [&alice] { alice.drive("tap Delete"); },
            [&alice, name] { return alice.look() && !alice.dialogOpen() && !alice.rowShows(name); });
}

TEST_F(ContactsSelectMoreFlowProcessTest, AChosenContactDeletedIsChosenNoLonger) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    openContactsOfBoth(script);
    chooseBoth(script, "Select More on Bob's row and a tap on Carol's row choose both");
    deleteContact(script, alice, "Bob", "Delete Bob from his row's menu",
                  [&alice] { EXPECT_EQ(alice.actOn("Bob: Delete Bob"), "ok") << alice.sceneText(); });
    script.step(
        "Carol alone is chosen: the count says so", [] {},
        [&alice] { return alice.look() && alice.shows("+1 Contact Selected") && chosen(alice, "Carol"); });
    test::drawnWhole(script, alice, "the page choosing Carol is drawn whole", shot("contacts-carol-left"));
    script
        .step(
            "Start Chat opens the chat with Carol", [&alice] { alice.drive("trigger Start Chat"); },
            [&alice] { return alice.look() && alice.shows("End Chat") && alice.pages() == 2; })
        .step(
            "Alice's text there reaches Carol",
            [&alice] {
                alice.drive("type", {{"text", "Just us now"}});
                alice.drive("submit");
            },
            [this] { return receivedText(2, "Just us now"); })
        .step(
            "back on her Contacts tab, Select More on Carol's row chooses her alone",
            [&alice] {
                alice.back();
                EXPECT_EQ(alice.actOn("Carol: Select More"), "ok") << alice.sceneText();
            },
            [&alice] { return alice.look() && alice.shows("+1 Contact Selected") && chosen(alice, "Carol"); });
    deleteContact(script, alice, "Carol", "the choosing's Delete", [&alice] { alice.drive("trigger Delete"); });
    script.step(
        "with no one chosen, choosing ends", [] {},
        [&alice] {
            return alice.look() && !alice.shows("+1 Contact Selected") && alice.controlIndex("Cancel") < 0 &&
                   alice.controlIndex("Invite to PAV") >= 0;
        });
    EXPECT_EQ(run(script), "");
}

TEST_F(ContactsSelectMoreFlowProcessTest, OfTwoChosenContactsWhoWroteOneDeletedLeavesTheOtherChosenAndTicked) {
    test::PavUser& alice = user(0);
    auto chatOfBob = std::make_shared<std::string>();
    auto chatOfCarol = std::make_shared<std::string>();
    pav::testing::Script script;
    setUp(script);
    aliceBetweenBobAndCarol(script);
    writesAlice(script, 1, {"Bob here"}, chatOfBob);
    writesAlice(script, 2, {"Carol here"}, chatOfCarol);
    test::openPav(script, alice);
    script.step(
        "her Contacts tab lists both", [&alice] { alice.drive("tab contacts"); },
        [&alice] { return alice.look() && alice.rowShows("Bob") && alice.rowShows("Carol"); });
    chooseBoth(script, "Select More on Bob's row and a tap on Carol's row choose both");
    deleteContact(script, alice, "Bob", "Delete Bob from his row's menu",
                  [&alice] { EXPECT_EQ(alice.actOn("Bob: Delete Bob"), "ok") << alice.sceneText(); });
    script
        .step(
            "Carol alone is chosen: the count says so", [] {},
            [&alice] { return alice.look() && alice.shows("+1 Contact Selected") && chosen(alice, "Carol"); })
        .step("her tile is drawn ticked, under the count",
              [this, &alice] {
                  const test::DrawnScreen screen(alice, shot("contacts-carol-kept"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_TRUE(screen.drewText("+1 Contact Selected")) << screen.allTexts().join(", ").toStdString();
                  EXPECT_EQ(screen.pictures("highlight").size(), 1) << screen.describe("highlight");
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "Start Chat opens her chat, with her text", [&alice] { alice.drive("trigger Start Chat"); },
            [&alice] {
                return alice.look() && alice.shows("End Chat") && alice.shows("Carol here") && alice.pages() == 2;
            })
        .step(
            "Alice's text there reaches Carol",
            [&alice] {
                alice.drive("type", {{"text", "Still here"}});
                alice.drive("submit");
            },
            [this] { return receivedText(2, "Still here"); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
