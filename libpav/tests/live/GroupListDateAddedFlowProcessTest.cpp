// A shared list's "Date Added" as its two users see it, on two whole phones whose users share a
// group: Alice and Bob each have the list's page open and add items in turn through its field and
// its Add button; then each opens the list afresh from the Groups tab. Both pages list the items in the order they were
// added, the same on both phones.
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
// In the order added; Alice adds the first, Bob the next, and so on.
const QStringList st_items = {"Bread", "Cheese", "Plates", "Napkins"};

class GroupListDateAddedFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupListDateAddedFlowProcessTest() : PavFlowPhonesTest("9d47", 1613) {}

    // The items the front's list shows, top first.
    static QStringList shownItems(test::PavUser& user) {
        QStringList names;
        for (const QStringList& row : user.rows())
            for (const QString& item : st_items)
                if (row.contains(item)) names << item;
        return names;
    }
};

TEST_F(GroupListDateAddedFlowProcessTest, DateAddedListsTheItemsInTheOrderAddedOnBothPhones) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    auto listUri = std::make_shared<std::string>();
    pav::testing::Script script;
    bothOnTeamsList(script, st_group, "Picnic", *listUri);
    for (int i = 0; i < st_items.size(); ++i) {
        test::PavUser& author = i % 2 == 0 ? alice : bob;
        const QString item = st_items[i];
        const QStringList added = st_items.mid(0, i + 1);
        script.step(
            author.phone().name() + " types " + item.toStdString() + " into the list's field and taps Add",
            [&author, item] {
                author.drive("type Add new item", {{"text", item.toStdString()}});
                author.drive("tap Add");
            },
            [&alice, &bob, added] {
                for (test::PavUser* each : {&alice, &bob})
                    if (!each->look() || shownItems(*each).size() != added.size()) return false;
                return true;
            });
    }
    for (test::PavUser* each : {&alice, &bob}) {
        test::backToGroupLobby(script, *each);
        script.step(
            each->phone().name() + " leaves the group for the Groups tab", [each] { each->drive("back"); },
            [each] { return each->look() && each->activeTab() == "groups" && each->pages() == 1; });
        test::openGroupLobby(script, *each, "Team");
        script.step(
            each->phone().name() + " shows every item under All", [] {},
            [each] {
                if (!each->look()) return false;
                if (each->frontIs("groupLobbyPane")) each->act("tap Lists (1)");
                if (each->frontIs("groupListsPage") && each->rowShows("Picnic")) each->act("tap Picnic");
                if (each->frontIs("groupListItemsPage") && !each->shows("All (4)")) {
                    each->act("tap Show");
                    each->act("tap All (4)");
                }
                return each->look() && each->frontIs("groupListItemsPage") && shownItems(*each).size() == 4;
            });
        script.step(each->phone().name() + "'s Date Added is the order the items were added", [each] {
            EXPECT_TRUE(each->shows("Date Added")) << each->sceneText();
            EXPECT_EQ(shownItems(*each), st_items) << each->sceneText();
        });
    }
    EXPECT_EQ(run(script, 360000), "");
}

}  // namespace
}  // namespace pav
