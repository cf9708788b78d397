// An invitation to PAV that one of the platform's own applications asks for, as a user takes it,
// on a whole phone whose pav is driven only through its controls: the platform's Games runs on
// Alice's phone, registered with her core; she has made the category Family on her Contacts tab.
// Games asks her pav to invite one of its players, Eve: the sheet it opens names Eve and its
// Category drop-down offers her categories, the default one chosen, drawn with its value.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/AppScenes.h"
#include "testing/phone/Story.h"
#include "testing/phone/TestApp.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const int st_gid = 2803;
const char* const st_uuid = "67616d65-7300-4000-8000-000000002803";
const char* const st_invitation =
    R"({"contactInvitation":{"ecoid":"eco-e","display_name":"Eve","invite_msg":"Let's play on PAV"}})";

class ApplicationInviteCategoryFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    // The server confirms the applications the phone registers.
    ApplicationInviteCategoryFlowProcessTest() : PavFlowPhonesTest("2a11", 1121, 1) { m_server.applications(); }

    std::unique_ptr<TestApp> m_app;
};

TEST_F(ApplicationInviteCategoryFlowProcessTest, TheSheetAnApplicationOpensOffersTheCategories) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    script.step("the platform's Games is installed on Alice's phone",
                [this] { TestApp::install(phone(0), st_gid, "sys.games", "Games"); });
    registerTestApp(script, phone(0), st_gid, st_uuid, m_app);
    test::openPav(script, alice);
    test::newCategory(script, alice, "Family");
    script
        .step(
            "she skips adding contacts to it", [] {},
            [this, &alice] {
                if (!phone(0).ui(Service::Core).saw(R"("name":"Family")") || !alice.look()) return false;
                if (alice.shows("Select Contacts")) alice.act("trigger Skip");
                return alice.look() && !alice.sheetOpen() && !alice.dialogOpen();
            })
        .step(
            "Games asks her pav to invite its player Eve: the sheet names her",
            [&alice] {
                alice.drive("invoke sys.socialplatform", {{"action", "wm.action.INVITEPAV"},
                                                          {"mime", "application/vnd.socialplatform.data"},
                                                          {"source", std::to_string(st_gid)},
                                                          {"data", st_invitation}});
            },
            [&alice] { return alice.look() && alice.frontIs("tpaComposeInviteSheet") && alice.shows("To: Eve"); })
        .step(
            "its Category drop-down offers her categories", [] {},
            [&alice] {
                return alice.controlIndex("Category: Family") >= 0 && alice.controlIndex("Category: Contacts") >= 0;
            })
        .step("the drop-down is drawn with the category chosen", [this, &alice] {
            const test::DrawnScreen screen(alice, shot("application-invite"));
            ASSERT_TRUE(screen.drawn());
            // The value beside its marker.
            EXPECT_FALSE(screen.allTexts().filter(QRegularExpression("^Contacts\\s+▾$")).isEmpty())
                << screen.allTexts().join(", ").toStdString();
            EXPECT_EQ(screen.faults(), QStringList());
        });
    EXPECT_EQ(run(script), "");
    m_app.reset();
}

}  // namespace
}  // namespace pav
