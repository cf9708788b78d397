// What a user's pav calls a new contact, on two whole phones that are no contacts of each other,
// each pav driven only through its controls: Alice invites Bob by his PIN, Bob accepts, and the
// notice on Alice's pav names him by the name his phone gives him, as her core's store keeps it,
// never by his PIN; her Contacts tab then names him by it too.
#include "PavFlowPhonesTest.h"
#include "testing/phone/StoredNames.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiScene.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ContactNamesFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    explicit ContactNamesFlowProcessTest(std::vector<std::string> const& names = {})
        : PavFlowPhonesTest("9e01", 1501, 2, names) {}

    // The places of the user's last scene that name a person by PIN where the phone's store has the
    // person's name.
    std::vector<std::string> pinsForNames(int i) {
        StoredNames const names(phone(i));
        EXPECT_TRUE(names.valid());
        return names.pinsDrawnForNames(UiScene(user(i).sceneText()));
    }
    std::string bobsPin() const { return QString::fromStdString(m_phones[1]->pin()).toUpper().toStdString(); }
    // Alice invites Bob from Invite to PAV by his PIN, typed and tapped as offered, and he accepts
    // it on his Invites tab; done when her core lists him.
    void bobAcceptsAnInvitation(pav::testing::Script& script) {
        test::inviteToPav(script, user(0), phone(1).pin(), QString::fromStdString("PIN: " + bobsPin()));
        test::acceptInvitation(script, user(1), "Alice's core lists him",
                               [this] { return phone(0).ui(Service::Core).saw(R"("listAdd":{"type":"contact")"); });
    }
};

TEST_F(ContactNamesFlowProcessTest, ANewContactIsAnnouncedByItsName) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpWithPavs(script);
    std::string const pin = bobsPin();
    bobAcceptsAnInvitation(script);
    script
        .step(
            "Alice's pav tells her of her new contact", [] {},
            [&alice] { return alice.look() && alice.toasted(" was added"); })
        .step("the notice names Bob, and Alice's store has that name",
              [this, &alice, pin] {
                  EXPECT_TRUE(alice.toasted("Bob was added")) << alice.sceneText();
                  EXPECT_FALSE(alice.toasted(QString::fromStdString(pin + " was added"))) << alice.sceneText();
                  EXPECT_EQ(StoredNames(phone(0)).nameOf(phone(1).pin()), "Bob");
                  EXPECT_EQ(pinsForNames(0), std::vector<std::string>());
              })
        .step(
            "her Contacts tab names him so", [&alice] { alice.drive("tab contacts"); },
            [&alice] { return alice.look() && alice.rowShows("Bob"); })
        .step("no place of it names him by his PIN",
              [this] { EXPECT_EQ(pinsForNames(0), std::vector<std::string>()); });
    EXPECT_EQ(run(script), "");
}

// Alice deletes Bob and invites him again by his PIN (her store forgets his name with him: the
// sent invitation names him by it); once he accepts again, her pav names him Bob again.
TEST_F(ContactNamesFlowProcessTest, AContactInvitedAgainIsNamedByItsNameOnceBack) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUpWithPavs(script);
    std::string const pin = bobsPin();
    bobAcceptsAnInvitation(script);
    script
        .step(
            "Alice's Contacts tab lists Bob", [&alice] { alice.drive("tab contacts"); },
            [&alice] { return alice.look() && alice.rowShows("Bob"); })
        .step(
            "his row's Delete Bob asks", [&alice] { ASSERT_EQ(alice.actOn("Bob: Delete Bob"), "ok"); },
            [&alice] { return alice.look() && alice.frontIs("deleteContactLayer"); })
        .step(
            "Delete: Bob leaves her contacts", [&alice] { alice.drive("tap Delete"); },
            [&alice] { return alice.look() && !alice.dialogOpen() && !alice.rowShows("Bob"); });
    bobAcceptsAnInvitation(script);
    script
        .step(
            "Alice's Contacts tab lists him again, by his name", [&alice] { alice.drive("tab contacts"); },
            [&alice] { return alice.look() && alice.rowShows("Bob"); })
        .step("no notice or place names him by his PIN", [this, &alice, pin] {
            EXPECT_EQ(StoredNames(phone(0)).nameOf(phone(1).pin()), "Bob");
            EXPECT_FALSE(alice.toasted(QString::fromStdString(pin + " was added"))) << alice.sceneText();
            EXPECT_EQ(pinsForNames(0), std::vector<std::string>());
        });
    EXPECT_EQ(run(script), "");
}

// Bob gives no name at first: Alice's pav names him by his PIN, as her store does, until he names
// himself on his profile; her pages then name him by it, and her Updates tab tells no rename of his
// PIN: a first name is no change of one.
class UnnamedContactFlowProcessTest : public ContactNamesFlowProcessTest {
protected:
    UnnamedContactFlowProcessTest() : ContactNamesFlowProcessTest({"Alice", ""}) {}
};

TEST_F(UnnamedContactFlowProcessTest, AContactNamingHimselfIsNamedByItAndNoRenameIsTold) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpWithPavs(script);
    std::string const pin = bobsPin();
    bobAcceptsAnInvitation(script);
    script
        .step(
            "Alice's pav tells her of him by his PIN: he has no name", [] {},
            [&alice, pin] { return alice.look() && alice.toasted(QString::fromStdString(pin + " was added")); })
        .step(
            "Bob's own name on his Contacts tab opens his profile", [&bob] { bob.drive("tab contacts"); },
            [&bob, pin] {
                if (!bob.look()) return false;
                if (bob.frontIs("profilePage")) return true;
                bob.act("tap " + pin);
                return false;
            })
        .step(
            "he types his name and enters it",
            [&bob] {
                bob.drive("type contactNameTextArea", {{"text", "Bobby"}});
                bob.drive("submit contactNameTextArea");
            },
            [this] { return StoredNames(phone(0)).nameOf(phone(1).pin()) == "Bobby"; })
        .step(
            "Alice's Updates tab names him by it", [&alice] { alice.drive("tab recentUpdates"); },
            [&alice] {
                if (!alice.look()) return false;
                for (QStringList const& row : alice.rows())
                    for (QString const& text : row)
                        if (text.contains("<b>Bobby</b> is now a contact.")) return true;
                return false;
            })
        .step("and tells no rename of his PIN; no page names him by it", [this, &alice] {
            for (QStringList const& row : alice.rows())
                for (QString const& text : row)
                    EXPECT_FALSE(text.contains("changed display name")) << text.toStdString();
            // The notice of his adding named him by his PIN when that was all there was.
            std::vector<std::string> faults = pinsForNames(0);
            faults.erase(std::remove_if(faults.begin(), faults.end(),
                                        [](std::string const& fault) { return fault.rfind("toast ", 0) == 0; }),
                         faults.end());
            EXPECT_EQ(faults, std::vector<std::string>());
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
