// The Updates tab's Show drop-down as a user sees it, on a whole phone whose pav is driven only
// through its controls: drawn with its value "All" from the start and after she makes a category
// on her Contacts tab; the category she then chooses stays drawn as the value when she makes
// another one.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class UpdatesFilterFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    UpdatesFilterFlowProcessTest() : PavFlowPhonesTest("3d01", 921, 1) {}

    // She makes the category on her Contacts tab (New Category, its name, Create, Skip), then is
    // back on her Updates tab.
    void makeCategory(pav::testing::Script& script, const std::string& name) {
        test::PavUser& alice = user(0);
        script
            .step(
                "on her Contacts tab New Category asks for a name",
                [&alice] {
                    alice.drive("tab contacts");
                    alice.drive("trigger New Category");
                },
                [&alice] { return alice.look() && alice.dialogOpen(); })
            .step(
                "she names it " + name + " and creates it, then skips choosing its contacts",
                [&alice, name] {
                    alice.drive("type Enter a category title", {{"text", name}});
                    alice.drive("tap Create");
                },
                [this, &alice, name] {
                    if (!phone(0).ui(Service::Core).saw(R"("name":")" + name + "\"") || !alice.look()) return false;
                    if (alice.shows("Select Contacts")) alice.act("trigger Skip");
                    return alice.look() && !alice.sheetOpen() && !alice.dialogOpen();
                })
            .step(
                "she opens her Updates tab: its drop-down offers " + name,
                [&alice] { alice.drive("tab recentUpdates"); },
                [&alice, name] {
                    return alice.look() && alice.frontIs("recentUpdatesPage") &&
                           alice.shows(QString::fromStdString(name));
                });
    }
    // Her Updates tab drawn: its drop-down shows that value, and nothing on the screen is at fault.
    void drawnShowing(pav::testing::Script& script, const QString& value, const char* name) {
        script.step(std::string("the drop-down is drawn showing ") + value.toStdString(), [this, value, name] {
            const test::DrawnScreen screen(user(0), shot(name));
            ASSERT_TRUE(screen.drawn());
            const QStringList shown = screen.texts("dropDown");
            EXPECT_TRUE(shown.contains("Show")) << screen.describe("dropDown");
            EXPECT_TRUE(shown.contains(value + QStringLiteral("  ▾"))) << screen.describe("dropDown");
            EXPECT_EQ(screen.faults(), QStringList());
        });
    }
};

TEST_F(UpdatesFilterFlowProcessTest, TheShowDropDownIsDrawnWithItsValueAsCategoriesCome) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpWithPavs(script);
    script.step(
        "she opens her Updates tab", [&alice] { alice.drive("tab recentUpdates"); },
        [&alice] { return alice.look() && alice.frontIs("recentUpdatesPage"); });
    drawnShowing(script, "All", "updates-at-first");
    makeCategory(script, "Family");
    drawnShowing(script, "All", "updates-after-family");
    script.step(
        "she chooses to show Family", [&alice] { ASSERT_EQ(alice.actOn("Show: Family"), "ok"); },
        [&alice] { return alice.look(); });
    makeCategory(script, "Work");
    drawnShowing(script, "Family", "updates-after-work");
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
