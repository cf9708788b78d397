// A category's heading on the Contacts tab as a user takes it, on two whole phones whose users are
// contacts, Alice's pav driven only through its controls: she makes the category Family with Bob
// in it and chooses it under Show: the category's name heads its list. Choosing All Contacts, then
// Family and Available, the heading goes each time with the category it named.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ContactsCategoryHeadingFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ContactsCategoryHeadingFlowProcessTest() : PavFlowPhonesTest("b7c3", 2235) {}

    // She chooses the option under Show, and the screen is drawn: the texts of the category's heading,
    // and no fault.
    void choose(pav::testing::Script& script, const char* option, const QStringList& heading) {
        test::PavUser& alice = user(0);
        const std::string control = std::string("Show: ") + option;
        script
            .step(
                std::string("she chooses ") + option + " under Show",
                [&alice, control] { EXPECT_EQ(alice.actOn(QString::fromStdString(control)), "ok"); },
                [&alice, option] { return alice.look() && alice.shows(option) && alice.rowShows("Bob"); })
            .step(std::string("drawn: ") + (heading.isEmpty() ? "no heading" : "Family heads the list"),
                  [this, &alice, option, heading] {
                      const QString name = QString("contacts-%1").arg(option).replace(' ', '-');
                      const test::DrawnScreen screen(alice, shot(name.toUtf8().constData()));
                      ASSERT_TRUE(screen.drawn());
                      EXPECT_EQ(screen.texts("categoryNameLabel"), heading) << screen.describe("categoryNameLabel");
                      EXPECT_EQ(screen.faults(), QStringList());
                  });
    }
};

TEST_F(ContactsCategoryHeadingFlowProcessTest, TheHeadingNamesTheChosenCategoryAndGoesWithIt) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    makeContacts(script, m_server, m_phones);
    test::openPav(script, alice);
    test::newCategory(script, alice, "Family");
    script
        .step(
            "its picker offers Bob", [] {},
            [&alice] { return alice.look() && alice.shows("Select Contacts") && alice.rowShows("Bob"); })
        .step(
            "she puts Bob into it",
            [&alice] {
                alice.drive("tap Bob");
                alice.drive("trigger Done");
            },
            [this, &alice] {
                return phone(0).ui(Service::Core).saw(R"("name":"Family")") && alice.look() && !alice.sheetOpen() &&
                       !alice.dialogOpen() && alice.controlIndex("Show: Family") >= 0;
            });
    choose(script, "Family", {"Family"});
    choose(script, "All Contacts", {});
    choose(script, "Family", {"Family"});
    choose(script, "Available", {});
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
