// The contacts pages as a user takes them, on two whole phones where Alice and Bob are each the
// other's contact, each pav driven only through its controls. Delete Bob with "Add to Blocked list"
// checked: Bob is gone from her contacts and on her blocked list, she from his (he can text her no
// more), and his new invitation is dropped unseen; Unblock on Blocked Contacts (a tap on his row,
// then the action) takes him off, and his next invitation reaches her, is accepted, and his text
// arrives again.
// Move Contact to a category she made: the layer lists it by name, and a tap on it puts Bob's row on
// her Contacts tab under that name.
#include "PavFlowPhonesTest.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const QString st_greeting = QStringLiteral("I'd like to invite you to chat over Wintermoss Vazozizur.");

class ContactPagesFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ContactPagesFlowProcessTest() : PavFlowPhonesTest("3c01", 901) {}

    // Alice and Bob are each the other's contact, as the server's lists make them; both pav show
    // their Contacts tab.
    void contacts(pav::testing::Script& script) {
        setUp(script);
        script.step(
            "Alice and Bob become each the other's contact",
            [this] { ASSERT_TRUE(addContactPair(m_server, phone(0), "Alice", phone(1), "Bob")); },
            [this] { return aliceAndBobToldOfAContact(); });
        test::openPav(script, user(0));
        test::openPav(script, user(1));
        script.step(
            "both Contacts tabs list the other",
            [this] {
                user(0).drive("tab contacts");
                user(1).drive("tab contacts");
            },
            [this] {
                return user(0).look() && user(0).rowShows("Bob") && user(1).look() && user(1).rowShows("Alice");
            });
    }
    // Bob opens his chat with Alice from his Contacts tab's list and types a text.
    void bobWrites(pav::testing::Script& script, const std::string& text, const std::string& what) {
        test::PavUser& bob = user(1);
        script.step(
            what,
            [&bob, text] {
                bob.drive("tap Alice");
                bob.drive("type", {{"text", text}});
                bob.drive("submit");
            },
            [this, text] {
                return phone(1)
                    .ui(Service::Core)
                    .replied({R"("listAdd":{"type":"message")", R"("incoming":false)", R"("message":")" + text + "\""});
            });
    }
    // Alice's core was told of Bob's text.
    bool aliceReceived(const std::string& text) {
        return phone(0)
            .ui(Service::Core)
            .replied({R"("listAdd":{"type":"message")", R"("incoming":true)", R"("message":")" + text + "\""});
    }
    // Bob invites Alice by her PIN on his Invites tab's Invite to PAV.
    void bobInvites(pav::testing::Script& script) {
        test::PavUser& bob = user(1);
        const std::string pin = phone(0).pin();
        const std::string completion = "PIN: " + QString::fromStdString(pin).toUpper().toStdString();
        script
            .step(
                "Bob opens Invite to PAV from his Invites tab and types Alice's PIN",
                [&bob, pin] {
                    bob.drive("tab invitations");
                    bob.drive("trigger Invite to PAV");
                    bob.drive("type tokenEntry", {{"text", pin}});
                },
                [&bob, completion] { return bob.look() && bob.shows(QString::fromStdString(completion)); })
            .step(
                "he taps the completion and sends",
                [&bob, completion] {
                    bob.drive("tap " + completion);
                    bob.drive("trigger Send");
                },
                [&bob] { return bob.look() && !bob.frontIs("ComposeInvite") && bob.toasted("Invitation sent"); });
    }
};

TEST_F(ContactPagesFlowProcessTest, ABlockedContactsInvitationsAndTextsStopUntilUnblocked) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    contacts(script);
    bobWrites(script, "Before", "Bob's text reaches Alice while they are contacts");
    script.waitFor("it arrives", [this] { return aliceReceived("Before"); });
    script
        .step(
            "Alice's Delete Bob (his row's menu) asks, a plain delete at first",
            [&alice] { ASSERT_EQ(alice.actOn("Bob: Delete Bob"), "ok"); },
            [&alice] {
                return alice.look() && alice.frontIs("deleteContactLayer") && alice.shows("Delete Bob") &&
                       alice.shows("Bob will be removed from your contacts");
            })
        .step(
            "she checks Add to Blocked list: the dialog says Bob will be blocked",
            [&alice] { alice.drive("tap Add to Blocked list"); },
            [&alice] { return alice.look() && alice.shows("Bob will be added to your Blocked list"); })
        .step(
            "Delete: Bob leaves her contacts and her core lists him as blocked",
            [&alice] { alice.drive("tap Delete"); },
            [this, &alice] {
                return phone(0).ui(Service::Core).saw(R"("listAdd":{"type":"ignore")") && alice.look() &&
                       !alice.dialogOpen() && alice.toasted("1 Contact deleted") && !alice.rowShows("Bob");
            });
    script.step(
        "Alice is gone from Bob's contacts and his chat with her: he has no way to text her",
        [&bob] { bob.drive("tab contacts"); },
        [&bob] { return bob.look() && !bob.shows("End Chat") && !bob.rowShows("Alice"); });
    bobInvites(script);
    script.waitFor("Alice's core drops his invitation unseen: Bob is blocked", [this] {
        return phone(0).logged(Service::Core, "pin is currently being ignored") &&
               !phone(0).ui(Service::Core).replied({R"("listAdd":{"type":"pendingContact")", R"("incoming":true)"});
    });
    script
        .step(
            "Alice opens Blocked Contacts from her settings: it lists Bob",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("trigger Settings");
                alice.drive("tap Blocked Contacts");
            },
            [&alice] { return alice.look() && alice.frontIs("blockedContactList") && alice.rowShows("Bob"); })
        .step(
            "a tap on his row and Unblock take him off her blocked list",
            [&alice] {
                alice.drive("tap Bob");
                // By its name: the list's action for marked rows, not shown now, is titled so too.
                alice.drive("trigger removeAction");
            },
            [this, &alice] {
                return phone(0).ui(Service::Core).saw(R"("listRemove":{"type":"ignore")") && alice.look() &&
                       alice.toasted("Removed from blocked list.") && !alice.rowShows("Bob") &&
                       alice.shows("Nothing is blocked.");
            });
    bobInvites(script);
    script
        .step(
            "his invitation now reaches Alice's Invites tab",
            [&alice] {
                alice.back();
                alice.drive("tab invitations");
            },
            [this, &alice] {
                return phone(0)
                           .ui(Service::Core)
                           .replied({R"("listAdd":{"type":"pendingContact")", R"("incoming":true)"}) &&
                       alice.look() && alice.rowShows(st_greeting);
            })
        .step(
            "she accepts it: each core lists the other as its contact again",
            [&alice] {
                alice.drive("tap " + st_greeting.toStdString());
                alice.drive("trigger Accept");
            },
            [this] {
                return phone(0).ui(Service::Core).count(R"("listAdd":{"type":"contact")") >= 2 &&
                       phone(1).ui(Service::Core).count(R"("listAdd":{"type":"contact")") >= 2;
            });
    script.step(
        "Bob's Contacts tab lists Alice again", [&bob] { bob.drive("tab contacts"); },
        [&bob] { return bob.look() && bob.rowShows("Alice"); });
    bobWrites(script, "After", "Bob writes once more");
    script.waitFor("his text reaches Alice", [this] { return aliceReceived("After"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(ContactPagesFlowProcessTest, AContactMovedToACategoryStandsUnderItsName) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    contacts(script);
    script
        .step(
            "New Category on Alice's Contacts tab asks for its name", [&alice] { alice.drive("trigger New Category"); },
            [&alice] { return alice.look() && alice.dialogOpen(); })
        .step(
            "she names it Family and creates it: the page offers contacts to put in it",
            [&alice] {
                alice.drive("type Enter a category title", {{"text", "Family"}});
                alice.drive("tap Create");
            },
            [this, &alice] {
                return phone(0).ui(Service::Core).saw(R"("name":"Family")") && alice.look() && !alice.dialogOpen() &&
                       alice.shows("Select Contacts");
            })
        .step(
            "she skips that: her Contacts tab shows Family", [&alice] { alice.drive("trigger Skip"); },
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.rowShows("Family"); })
        .step(
            "Move Contact (Bob's row's menu) lists her categories by name",
            [&alice] { ASSERT_EQ(alice.actOn("Bob: Move Contact"), "ok"); },
            [&alice] {
                return alice.look() && alice.frontIs("moveContactToCategoryLayer") && alice.rowShows("Family") &&
                       alice.rowShows("Contacts");
            })
        .step(
            "a tap on Family moves Bob: the layer closes, his row stands under Family",
            [&alice] { alice.drive("tap Family"); },
            [&alice] {
                if (!alice.look() || alice.sheetOpen()) return false;
                // His row follows the header of the category he is the only member of.
                const QList<QStringList> rows = alice.rows();
                for (int i = 1; i < rows.size(); ++i)
                    if (rows[i].contains("Bob")) return rows[i - 1].contains("Family");
                return false;
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
