// A shared list item's due date set through its details' picker of dates and times, on two whole
// phones whose users share a group, Alice's pav driven only through its controls: she opens her
// item's details, turns its due date on, opens the picker, turns its day's wheel and sets the day
// she wants, and saves; Bob's page of the list shows the item due that day.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

class GroupListDueDateFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupListDueDateFlowProcessTest() : PavFlowPhonesTest("9d49", 2601) {}

    // The label of the control of that kind controls lists, empty for none.
    static QString listedOfKind(test::PavUser& user, QString const& kind) {
        if (user.act("controls") != "ok") return QString();
        for (QJsonValue const& control : user.scene()["controls"].toArray())
            if (control.toObject()["kind"].toString() == kind) return control.toObject()["label"].toString();
        return QString();
    }
};

TEST_F(GroupListDueDateFlowProcessTest, ADueDateSetOnTheItemsPickerIsSeenOnTheOtherPhone) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    auto listUri = std::make_shared<std::string>();
    auto picker = std::make_shared<QString>();
    pav::testing::Script script;
    bothOnTeamsList(script, st_group, "Picnic", *listUri);
    script
        .step(
            "Alice adds Bread, and opens its details",
            [&alice] {
                alice.drive("type Add new item", {{"text", "Bread"}});
                alice.drive("tap Add");
            },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.rowShows("Bread") && !alice.sheetOpen()) alice.act("tap Bread");
                return alice.look() && alice.sheetOpen() && alice.shows("Item Details");
            })
        .step(
            "she turns its due date on: its picker shows, listed by the date it shows",
            [&alice] { EXPECT_EQ(alice.act("tap Due date"), "ok"); },
            [&alice, picker] {
                *picker = listedOfKind(alice, "picker");
                return !picker->isEmpty();
            })
        .step("she opens the picker: its wheels are listed",
              [this, &alice, picker] {
                  EXPECT_EQ(alice.act("tap " + picker->toStdString()), "ok");
                  EXPECT_EQ(listedOfKind(alice, "wheel"), *picker + ": Year −");
                  EXPECT_EQ(alice.actOn(*picker + ": Day +"), "ok");
                  const test::DrawnScreen screen(alice, shot("picker-open"));
                  EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
              })
        .step("she sets the 4th of May 2031 at noon and saves", [&alice] {
            const QString turned = listedOfKind(alice, "picker");
            EXPECT_EQ(alice.act("type " + turned.toStdString(), {{"text", "2031-05-04 12:00"}}), "ok");
            EXPECT_EQ(listedOfKind(alice, "picker"), "2031-05-04 12:00");
            EXPECT_EQ(alice.act("trigger Save"), "ok");
        });
    script.step(
        "Bob's page of the list shows Bread due on Sunday the 4th of May", [] {},
        [this, &bob] {
            if (!bob.look() || !bob.shows("Due: Sun, May 4")) return false;
            const test::DrawnScreen screen(bob, shot("bob-due"));
            EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
            return !screen.textInside("Due: Sun, May 4", "itemsList").isNull();
        });
    EXPECT_EQ(run(script, 360000), "");
}

}  // namespace
}  // namespace pav
