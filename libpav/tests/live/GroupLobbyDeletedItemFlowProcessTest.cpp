// A shared list's newest item on the group lobby's Lists tile, on two whole phones whose users
// share a group: Alice adds Bread, then Cheese, to the list through its page, then deletes Bread
// from its row. Back in her lobby the tile shows Cheese, and so does Bob's lobby, open all along:
// the delete is the list's newest change, but a deleted item is no item of the list.
#include "DrawnScreen.h"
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

class GroupLobbyDeletedItemFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupLobbyDeletedItemFlowProcessTest() : PavFlowPhonesTest("b7a1", 2213) {}

    // The lobby in front, its Lists tile naming the list and the item, and not the one gone (when
    // one is named).
    static bool tileShows(test::PavUser& user, const QString& item, const QString& gone = QString()) {
        return user.look() && user.frontIs("groupLobbyPane") && user.shows("Picnic") && user.shows(item) &&
               (gone.isEmpty() || !user.shows(gone));
    }
};

TEST_F(GroupLobbyDeletedItemFlowProcessTest, TheListsTileShowsTheNewestItemLeftNotTheOneDeleted) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    auto listUri = std::make_shared<std::string>();
    pav::testing::Script script;
    setUpTeam(script, st_group);
    startSharedList(script, b, "Picnic", *listUri, {&a, &b});
    for (test::PavUser* each : {&alice, &bob}) {
        test::openPav(script, *each);
        test::openGroupLobby(script, *each, "Team");
    }
    script.step(
        "Alice opens the list from her lobby's Lists tile", [] {},
        [&alice] {
            if (!alice.look()) return false;
            if (alice.frontIs("groupLobbyPane"))
                alice.act("tap Lists (1)");
            else if (alice.frontIs("groupListsPage") && alice.rowShows("Picnic"))
                alice.act("tap Picnic");
            return alice.look() && alice.frontIs("groupListItemsPage");
        });
    script.step(
        "she types Bread into the list's field and taps Add: Bob's lobby shows it",
        [&alice] {
            alice.drive("type Add new item", {{"text", "Bread"}});
            alice.drive("tap Add");
        },
        [&alice, &bob] { return alice.look() && alice.rowShows("Bread") && tileShows(bob, "Bread"); });
    // Added within the second of Bread's, Cheese would tie with it, and the list's first of equals
    // is Bread: which the tile shows now is not asked.
    script.step(
        "then Cheese: her list shows both, and Bob's groups service holds it",
        [&alice] {
            alice.drive("type Add new item", {{"text", "Cheese"}});
            alice.drive("tap Add");
        },
        [&alice, &b] {
            return alice.look() && alice.rowShows("Bread") && alice.rowShows("Cheese") &&
                   groupsUi(b).replied({R"("type":"groupListItem")", R"("itemName":"Cheese")"});
        });
    script
        .step(
            "she deletes Bread from its row: Bob's groups service hears of it",
            [&alice] { EXPECT_EQ(alice.actOn("Bread: Delete Item"), "ok") << alice.sceneText(); },
            [&b] {
                return groupsUi(b).replied({R"("listChange":{"type":"groupListItem")", R"("isDeleted":true)"});
            })
        .step(
            "back in her lobby the tile shows Cheese", [] {},
            [&alice] {
                if (alice.look() && !alice.frontIs("groupLobbyPane")) alice.act("back");
                return tileShows(alice, "Cheese", "Bread");
            })
        .step("her lobby is drawn whole, Cheese on the tile",
              [this, &alice] {
                  const test::DrawnScreen screen(alice, shot("lobby-after-delete"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_TRUE(screen.drewText("Cheese")) << screen.allTexts().join(", ").toStdString();
                  EXPECT_FALSE(screen.drewText("Bread")) << screen.allTexts().join(", ").toStdString();
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "Bob's lobby, open all along, shows Cheese too", [] {},
            [&bob] { return tileShows(bob, "Cheese", "Bread"); });
    EXPECT_EQ(run(script, 360000), "");
}

}  // namespace
}  // namespace pav
