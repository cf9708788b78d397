// Invite to PAV by clicks and keys in pav's real window, on two whole phones that are no contacts
// of each other: on an X server of its own, Alice clicks the Invites tab, its Invite to PAV, the
// recipients field, types Bob's PIN with the keyboard, clicks the completion drawn under it and
// Send; Bob accepts on his pav (through its driver); Alice then clicks her Contacts tab, Bob's row
// and the chat's input, and a text typed with Return reaches Bob's core.
#include "PavFlowPhonesTest.h"
#include "PavWindow.h"
#include "VirtualDisplay.h"
#include "testing/phone/Story.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;

class PavWindowInviteProcessTest : public test::PavFlowPhonesTest {
protected:
    PavWindowInviteProcessTest() : PavFlowPhonesTest("1f01", 721) {}

    test::VirtualDisplay m_x;
    test::PavWindow m_window{m_x, user(0).app()};
};

TEST_F(PavWindowInviteProcessTest, ClicksAndKeysInTheWindowInviteByPinAndATextArrivesOnceAccepted) {
    if (std::string const lacking = test::VirtualDisplay::missing(); !lacking.empty())
        GTEST_SKIP() << "no " << lacking << " on this machine";
    ASSERT_TRUE(m_x.start()) << m_x.output();
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    const QString pin = QString::fromStdString(phone(1).pin()).toUpper();
    const QString greeting = QStringLiteral("I'd like to invite you to chat over Wintermoss Vazozizur.");
    pav::testing::Script script;
    setUp(script);
    test::openPav(script, bob);
    script
        .step(
            "Alice's pav starts with its window on the X server",
            [&] {
                m_window.start();
                ASSERT_TRUE(alice.app().awaitStart()) << alice.app().output();
            },
            [&] { return alice.look() && alice.dialogOpen(); })
        .step(
            "a click on Continue closes the finished setup", [] {},
            [&] {
                if (!alice.look()) return false;
                if (!alice.dialogOpen()) return true;
                if (alice.shows("Setup complete") && alice.shows("Continue")) m_window.clickText("Continue");
                return false;
            })
        .step(
            "the Invites tab is in the tab menu: a click on the menu opens the sidebar that lists it",
            [&] { ASSERT_TRUE(m_window.clickTabMenu()) << m_window.drawn(); },
            [&] { return m_window.drawsTab("invitations", "Invites"); })
        .step(
            "a click on the Invites tab shows it",
            [&] { ASSERT_TRUE(m_window.clickTab("invitations", "Invites")) << m_window.drawn(); },
            [&] { return alice.look() && alice.activeTab() == "invitations"; })
        .step(
            "a click on its Invite to PAV opens the page",
            [&] { ASSERT_TRUE(m_window.clickText("Invite to PAV")) << m_window.drawn(); },
            [&] { return alice.look() && alice.frontIs("ComposeInvite"); })
        .step(
            "a click on the recipients field and Bob's PIN typed: its completion is drawn",
            [&] {
                ASSERT_TRUE(m_window.clickControl("TokenEntry \"tokenEntry\"")) << m_window.drawn();
                m_window.type(phone(1).pin());
            },
            [&] { return alice.look() && alice.shows("PIN: " + pin); })
        .step(
            "a click on the completion makes it a recipient; a click on Send sends",
            [&] {
                ASSERT_TRUE(m_window.clickText("PIN: " + pin)) << m_window.drawn();
                ASSERT_TRUE(m_window.click([](const QJsonObject& item) {
                    return item["kind"] == "text" && item["name"].toString().startsWith("ActionItem \"sendAction\"");
                })) << m_window.drawn();
            },
            [&] { return alice.look() && !alice.frontIs("ComposeInvite") && alice.toasted("Invitation sent"); })
        .step(
            "Bob's Invites tab lists it; he opens it and accepts: both cores list the contact",
            [&] { bob.drive("tab invitations"); },
            [&] {
                if (!bob.look()) return false;
                if (bob.rowShows(greeting)) bob.act("tap " + greeting.toStdString());
                if (bob.frontIs("receivedRequest") && bob.shows("Accept")) bob.act("trigger Accept");
                return aliceAndBobToldOfAContact();
            })
        .step(
            "a click on Alice's Contacts tab lists Bob",
            [&] { ASSERT_TRUE(m_window.clickTab("contacts", "Contacts")) << m_window.drawn(); },
            [&] { return alice.look() && alice.activeTab() == "contacts" && alice.rowShows("Bob"); })
        .step(
            "a click on Bob opens their chat", [&] { ASSERT_TRUE(m_window.clickText("Bob")) << m_window.drawn(); },
            [&] { return alice.look() && alice.shows("End Chat"); })
        .step(
            "the toast naming Bob goes from above the input, as Alice waits", [] {},
            [&] { return alice.look() && !alice.toastShowing(); })
        .step(
            "a click on the input, typed keys and Return: the text reaches Bob's core",
            [&] {
                ASSERT_TRUE(m_window.clickControl("SmartTextArea \"input\"")) << m_window.drawn();
                m_window.type("Clicked and typed");
                m_window.key("Return");
            },
            [&] {
                return phone(1)
                    .ui(Service::Core)
                    .replied(
                        {R"("listAdd":{"type":"message")", R"("incoming":true)", R"("message":"Clicked and typed")"});
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
