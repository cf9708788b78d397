// The recipients field's add button on each sheet that has one, as a user takes it through her
// pav's controls on whole phones where Alice and Bob are contacts: on Send Broadcast Message, a
// channel's Invite to Channel and an application's invitation card it opens the multiple contact
// picker, which offers Bob; on Invite to PAV and a group's Invite it opens the device's contact
// picker, whose choice of a contact with a PIN becomes the recipient while one with neither PIN
// nor e-mail address is not offered. Each sheet is drawn with its add button, without a fault. A
// token's long press offers Remove, which takes it away; Invite to PAV opened for a preset PIN
// shows it alone: no add button, no Remove, no typing.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/AppScenes.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"
#include "testing/phone/TestApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

// Alice's address book: Bob with his PIN, and Cy with a phone number alone.
std::string prv_addressBook(Phone& alice, Phone& bob) {
    std::string const book = alice.home() + "/contacts.json";
    pav::testing::writeWhole(book, R"([{"id": 1, "displayName": "Bob Baker", "attributes": [)"
                                   R"({"kind": 18, "subKind": 51, "value": ")" +
                                       bob.pin() +
                                       R"("}]}, {"id": 2, "displayName": "Cy Phone", "attributes": [)"
                                       R"({"kind": 1, "subKind": 0, "value": "+1 555 0101"}]}])");
    return book;
}

class RecipientsAddButtonFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    RecipientsAddButtonFlowProcessTest() : PavFlowPhonesTest("c4a1", 2501) {}

    // The phones set up as contacts (of the client version that takes everything), and Alice's
    // pav opened with her address book.
    void aliceWithBob(pav::testing::Script& script) {
        setUp(script);
        aliceAndBobOfThisVersion(script);
        test::openPav(script, user(0), {"ZEL_DEVICE_CONTACTS=" + prv_addressBook(phone(0), phone(1))});
    }
    // The sheet in front is drawn with its add button where a finger reaches it, without a fault.
    void drawnWithAddButton(pav::testing::Script& script, char const* picture) {
        test::PavUser& alice = user(0);
        script.step(std::string("the sheet is drawn with its add button, without a fault (") + picture + ")",
                    [this, &alice, picture] {
                        const test::DrawnScreen screen(alice, shot(picture));
                        ASSERT_TRUE(screen.drawn());
                        EXPECT_FALSE(screen.control("addButton").isEmpty()) << screen.describe("addButton");
                        EXPECT_EQ(screen.faults(), QStringList());
                        EXPECT_GE(alice.controlIndex("+"), 0);
                    });
    }
    // The add button opens the multiple contact picker, which offers Bob.
    void addButtonOpensThePicker(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        script.step(
            "a tap on the add button opens the contact picker, which offers Bob", [&alice] { alice.drive("tap +"); },
            [&alice] {
                return alice.look() && alice.scene()["document"].toString() == "ContactPickerMultiplePage.qml" &&
                       alice.rowShows("Bob");
            });
        test::drawnWhole(script, alice, "the picker is drawn whole", shot("picker"));
    }
    // The add button opens the device's contact picker: Bob Baker chosen there is the recipient;
    // Cy Phone, with neither PIN nor e-mail address, is not offered and comes to nothing.
    void addButtonPicksFromTheAddressBook(pav::testing::Script& script, char const* sheet) {
        test::PavUser& alice = user(0);
        script
            .step(
                "she taps the add button and picks Bob Baker: he is the recipient",
                [&alice] {
                    alice.drive("pick contact", {{"contact", "1"}});
                    alice.drive("tap +");
                },
                [&alice, sheet] { return alice.look() && alice.frontIs(sheet) && alice.shows("Bob Baker"); })
            .step(
                "she picks Cy Phone, whom the picker does not offer: nothing is added",
                [&alice] {
                    alice.drive("pick contact", {{"contact", "2"}});
                    alice.drive("tap +");
                },
                [&alice] {
                    return alice.app().log().find("ContactPicker: contact 2 is not among those it offers") !=
                               std::string::npos &&
                           alice.look() && !alice.shows("Cy Phone") && alice.shows("Bob Baker");
                });
    }
};

TEST_F(RecipientsAddButtonFlowProcessTest, SendBroadcastMessagesAddButtonOpensThePickerAndALongPressRemoves) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceWithBob(script);
    script.step(
        "Send Broadcast Message opens its sheet",
        [&alice] {
            alice.drive("tab chats");
            alice.drive("trigger Send Broadcast Message");
        },
        [&alice] { return alice.look() && alice.frontIs("broadcastMessageSheet"); });
    drawnWithAddButton(script, "broadcast");
    addButtonOpensThePicker(script);
    script.step(
        "she chooses Bob and Done: he is the recipient",
        [&alice] {
            alice.drive("tap Bob");
            alice.drive("trigger Done");
        },
        [&alice] { return alice.look() && alice.frontIs("broadcastMessageSheet") && alice.shows("Bob"); });
    test::drawnWhole(script, alice, "the sheet is drawn with his token", shot("broadcast-recipient"));
    script
        .step(
            "a long press on his token offers Remove", [] {},
            [&alice] { return alice.controlIndex("Bob: Remove") >= 0; })
        .step(
            "she removes him: the sheet has no recipient", [&alice] { EXPECT_EQ(alice.actOn("Bob: Remove"), "ok"); },
            [&alice] { return alice.look() && alice.frontIs("broadcastMessageSheet") && !alice.shows("Bob"); });
    EXPECT_EQ(run(script), "");
}

TEST_F(RecipientsAddButtonFlowProcessTest, InviteToPavsAddButtonPicksFromTheAddressBook) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceWithBob(script);
    script.step(
        "Invite to PAV opens from the Invites tab",
        [&alice] {
            alice.drive("tab invitations");
            alice.drive("trigger Invite to PAV");
        },
        [&alice] { return alice.look() && alice.frontIs("ComposeInvite"); });
    drawnWithAddButton(script, "invite-to-pav");
    addButtonPicksFromTheAddressBook(script, "ComposeInvite");
    EXPECT_EQ(run(script), "");
}

TEST_F(RecipientsAddButtonFlowProcessTest, AGroupsInviteAddButtonPicksFromTheAddressBook) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    createGroup(script, phone(0), "Team", "c1");
    test::openPav(script, alice, {"ZEL_DEVICE_CONTACTS=" + prv_addressBook(phone(0), phone(1))});
    test::openGroupLobby(script, alice, "Team");
    script.step(
        "its Invite opens the group's Invite sheet", [&alice] { alice.drive("trigger Invite"); },
        [&alice] { return alice.look() && alice.frontIs("groupComposeInviteSheet"); });
    drawnWithAddButton(script, "group-invite");
    addButtonPicksFromTheAddressBook(script, "groupComposeInviteSheet");
    EXPECT_EQ(run(script), "");
}

class ChannelAddButtonFlowProcessTest : public RecipientsAddButtonFlowProcessTest {
protected:
    ChannelAddButtonFlowProcessTest() {
        m_web.channels();
        channelsAt(m_web);
    }

    PhoneWebServices m_web;
};

TEST_F(ChannelAddButtonFlowProcessTest, AChannelsInviteAddButtonOpensThePicker) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceWithBob(script);
    test::createChannel(script, alice, "Harbour Notes", "Ann Harbour",
                        [this] { return !m_web.channelNamed("Harbour Notes").id.empty(); });
    test::openOwnChannel(script, alice, "Harbour Notes");
    script.step(
        "Invite to Channel opens its sheet", [&alice] { alice.drive("trigger Invite to Channel"); },
        [&alice] { return alice.look() && alice.frontIs("channelComposeInviteSheet"); });
    drawnWithAddButton(script, "channel-invite");
    addButtonOpensThePicker(script);
    EXPECT_EQ(run(script), "");
}

// The group id of the word game that asks for the card.
constexpr int st_gameGid = 2843;

class ApplicationAddButtonFlowProcessTest : public RecipientsAddButtonFlowProcessTest {
protected:
    ApplicationAddButtonFlowProcessTest() { m_server.applications(); }

    std::unique_ptr<TestApp> m_app;
};

TEST_F(ApplicationAddButtonFlowProcessTest, AnApplicationsInvitationCardsAddButtonOpensThePicker) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceWithBob(script);
    script.step("Lake Words is installed on Alice's phone",
                [this] { TestApp::install(phone(0), st_gameGid, "lakewords", "Lake Words"); });
    registerTestApp(script, phone(0), st_gameGid, "6c616b65-776f-4264-8000-000000002843", m_app);
    script.step(
        "Lake Words opens its card to invite contacts to download it",
        [&alice] {
            alice.drive("invoke sys.socialplatform",
                        {{"action", "pav.sp.action.DOWNLOAD_INVITE"},
                         {"source", std::to_string(st_gameGid)},
                         {"data", R"({"contactPicker":{"payload":{"DownloadContactPicker":{}}}})"}});
        },
        [&alice] { return alice.look() && alice.frontIs("tpaDownloadComposeInvite"); });
    drawnWithAddButton(script, "application-invite");
    addButtonOpensThePicker(script);
    EXPECT_EQ(run(script), "");
    m_app.reset();
}

// Opened for a PIN another application gives, Invite to PAV shows that recipient alone: neither
// the add button, nor a line to type on, nor Remove; its Send stays.
TEST_F(RecipientsAddButtonFlowProcessTest, InviteToPavForAPresetPinShowsItAlone) {
    test::PavUser& alice = user(0);
    const QString pin = QString::fromStdString(phone(1).pin()).toUpper();
    pav::testing::Script script;
    setUpWithPavs(script);
    script
        .step(
            "the contacts application asks her pav to invite Bob's PIN: the page names it",
            [this, &alice] {
                alice.drive("invoke sys.pav.invitehandler",
                            {{"action", "wm.action.INVITEPAV"}, {"uri", "pin:" + phone(1).pin()}});
            },
            [&alice, pin] { return alice.look() && alice.frontIs("ComposeInvite") && alice.shows("PIN: " + pin); })
        .step("the recipient stands alone: no add button, no field, no Remove", [this, &alice, pin] {
            const test::DrawnScreen screen(alice, shot("preset-invite"));
            ASSERT_TRUE(screen.drawn());
            EXPECT_TRUE(screen.control("addButton").isEmpty());
            EXPECT_EQ(screen.faults(), QStringList());
            EXPECT_LT(alice.controlIndex("+"), 0);
            EXPECT_LT(alice.controlIndex("Name, email or PIN"), 0);
            EXPECT_LT(alice.controlIndex("PIN: " + pin + ": Remove"), 0);
            EXPECT_GE(alice.controlIndex("Send"), 0);
            EXPECT_NE(alice.act("type tokenEntry", {{"text", "Carol"}}), "ok");
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
