// Invite to PAV as a user takes it, on two whole phones that are no contacts of each other, each
// pav driven only through its controls: on the Invites tab Alice types Bob's PIN (or his e-mail
// address) into the recipients field, taps the completion it offers (or enters what she typed) and
// sends; Bob's Invites tab lists the invitation (his core's pending contact), his Accept makes each
// the other's contact on both cores, and a text Alice then types in their chat reaches Bob's core.
// The e-mail invitation goes through the phones' linked e-mail services. NFC asks to tap the other
// device, after turning the radio on.
#include "PavFlowPhonesTest.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;

class InviteToPavFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    InviteToPavFlowProcessTest() : PavFlowPhonesTest("1a01", 611) {}

    // Bob accepts the invitation on his Invites tab; done when each core lists the other as a
    // contact and Alice's Contacts tab shows Bob.
    void accept(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script.waitFor("Bob's core lists the invitation as an incoming pending contact", [this] {
            return phone(1).ui(Service::Core).replied({R"("listAdd":{"type":"pendingContact")", R"("incoming":true)"});
        });
        test::acceptInvitation(script, user(1), "each core lists the other as its contact",
                               [this] { return aliceAndBobToldOfAContact(); });
        script.step(
            "Alice's Contacts tab lists Bob", [&alice] { alice.drive("tab contacts"); },
            [&alice] { return alice.look() && alice.rowShows("Bob"); });
    }
    // Alice opens the chat with Bob from her Contacts tab and types a text: it reaches Bob's core.
    void text(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script
            .step(
                "a tap on Bob opens their chat", [&alice] { alice.drive("tap Bob"); },
                [&alice] { return alice.look() && alice.shows("End Chat"); })
            .step(
                "Alice types a text and submits it: it reaches Bob's core",
                [&alice] {
                    alice.drive("type", {{"text", "Glad you joined"}});
                    alice.drive("submit");
                },
                [this] {
                    return phone(1)
                        .ui(Service::Core)
                        .replied(
                            {R"("listAdd":{"type":"message")", R"("incoming":true)", R"("message":"Glad you joined")"});
                });
    }
};

TEST_F(InviteToPavFlowProcessTest, APinTypedOnInviteToPavIsAcceptedAndATextArrives) {
    pav::testing::Script script;
    setUpWithPavs(script);
    test::inviteToPav(script, user(0), phone(1).pin(), "PIN: " + QString::fromStdString(phone(1).pin()).toUpper());
    accept(script);
    text(script);
    EXPECT_EQ(run(script), "");
}

TEST_F(InviteToPavFlowProcessTest, APinTypedAndEnteredOnInviteToPavIsAcceptedAndATextArrives) {
    pav::testing::Script script;
    setUpWithPavs(script);
    test::inviteToPav(script, user(0), phone(1).pin(), "PIN: " + QString::fromStdString(phone(1).pin()).toUpper(),
                      true);
    accept(script);
    text(script);
    EXPECT_EQ(run(script), "");
}

TEST_F(InviteToPavFlowProcessTest, AnEmailAddressTypedOnInviteToPavIsMailedAndAccepted) {
    pav::testing::Script script;
    setUpWithPavs(script);
    test::inviteToPav(script, user(0), phone(1).email(), "Email: " + QString::fromStdString(phone(1).email()));
    script.waitFor("Bob's core took it from his e-mail, from Alice's address", [this] {
        return phone(1).logged(Service::Core, "Received new Invite from " + phone(0).email()) &&
               phone(1).logged(Service::Core, "address=" + phone(0).email() + ", method=Email, Inbound");
    });
    accept(script);
    script.waitFor("the acceptance went back by e-mail", [this] {
        return phone(1).logged(Service::Core, "Sending Invite type=Accept via email to " + phone(0).email());
    });
    EXPECT_EQ(run(script), "");
}

// NFC on Invite to PAV: with the phone's radio off, a question first; Yes turns it on, and the page
// asks to tap the other device.
TEST_F(InviteToPavFlowProcessTest, NfcOnInviteToPavAsksToTapTheOtherDevice) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    test::openPav(script, alice);
    script
        .step(
            "Invite to PAV from the Invites tab, then NFC: the radio is off, so she is asked first",
            [&alice] {
                alice.drive("tab invitations");
                alice.drive("trigger Invite to PAV");
                alice.drive("trigger NFC");
            },
            [&alice] { return alice.look() && alice.dialogOpen() && alice.shows("Yes"); })
        .step(
            "Yes: the page asks her to tap the back of her device to the other one",
            [&alice] { alice.drive("tap Yes"); },
            [&alice] {
                return alice.look() && !alice.dialogOpen() && alice.shows("Tap to Invite") &&
                       alice.shows("Tap the back of your device to the other device.");
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
