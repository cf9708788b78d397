// Start Chat on a phone without contacts, as its user takes it through her pav's controls: the
// "Select Contact" sheet opens with its list empty and says why, drawn without a fault; its Cancel
// takes her back.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString st_why = QStringLiteral("You have no contacts yet. Invite your friends to start chatting.");

class ContactPickerEmptyFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ContactPickerEmptyFlowProcessTest() : PavFlowPhonesTest("3e07", 947, 1) {}
};

TEST_F(ContactPickerEmptyFlowProcessTest, StartChatWithoutContactsSaysWhyTheListIsEmpty) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpWithPavs(script);
    script
        .step(
            "Start Chat on her Contacts tab opens Select Contact, which says why it lists no one",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("trigger Start Chat");
            },
            [&alice] { return alice.look() && alice.shows("Select Contact") && alice.shows(st_why); })
        .step("it is drawn so, without a fault",
              [this, &alice] {
                  const test::DrawnScreen screen(alice, shot("select-contact-none"));
                  ASSERT_TRUE(screen.drawn());
                  // Drawn over two lines.
                  const QString drawn = screen.allTexts().join(' ').replace('\n', ' ');
                  EXPECT_TRUE(drawn.contains(st_why)) << drawn.toStdString();
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "Cancel takes her back to her Contacts tab", [&alice] { alice.drive("trigger Cancel"); },
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.activeTab() == "contacts"; });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
