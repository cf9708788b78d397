// An invitation to download an application, as users take it, on two whole phones that are each
// other's contacts on clients of 10.0: Bob's word game registers on his core's platform object (the
// server confirms it, the phone's dialog service leaves the progress dialog open), then asks his
// pav for its download invitation card. On that card Bob types Alice, taps the completion and
// invites. Alice's core lists the invitation, her Invites tab shows it; she opens it, asks to
// ignore it, checks that she ignores the game's invitations from now on and confirms: her core
// drops the invitation and the next one Bob sends never reaches her list. The catalogue of a
// phone holds the game's record only: one that held any other text hid it from the core.
#include "PavFlowPhonesTest.h"
#include "protocol/orv_im/ClientVersion.h"
#include "testing/phone/AppScenes.h"
#include "testing/phone/Story.h"
#include "testing/phone/TestApp.h"

#include <QtCore/QString>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const int st_gid = 2761;
const char* const st_uuid = "6c616b65-776f-4264-8000-000000002761";
const char* const st_picker = R"({"contactPicker":{"payload":{"DownloadContactPicker":{}}}})";
const char* const st_invitation = R"("listAdd":{"type":"tpaDownloadInvitation")";

class DownloadInvitationFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    DownloadInvitationFlowProcessTest() : PavFlowPhonesTest("1f01", 733) { m_server.applications(); }

    // The server lists each on the other's contact list, at client version 10.0 (one that takes
    // download invitations); done when both cores list their contact.
    void contacts(pav::testing::Script& script) {
        script.step(
            "Alice and Bob are contacts, each on a client of 10.0",
            [this] {
                const auto version = orv::orv_im::ClientVersion::Version10_0;
                ASSERT_TRUE(m_server.addContact(phone(0), phone(1), "Bob", version));
                ASSERT_TRUE(m_server.addContact(phone(1), phone(0), "Alice", version));
            },
            [this] { return aliceAndBobToldOfAContact(); });
    }
    // Lake Words asks Bob's pav for its card, Bob picks Alice on it and invites her; done when the
    // game hears that the invitation went.
    void invite(pav::testing::Script& script, const std::string& what) {
        test::PavUser& bob = user(1);
        script
            .step(
                what + ": Lake Words opens its card in Bob's pav, naming itself",
                [this, &bob] {
                    m_app->clearReceived();
                    bob.drive("invoke sys.socialplatform", {{"action", "pav.sp.action.DOWNLOAD_INVITE"},
                                                            {"source", std::to_string(st_gid)},
                                                            {"data", st_picker}});
                },
                [&bob] {
                    return bob.look() && bob.frontIs("tpaDownloadComposeInvite") &&
                           bob.shows("Bob would like to invite you to download \"Lake Words\"");
                })
            .step(
                "he types Alice: a completion offers her",
                [&bob] {
                    bob.drive("type tokenEntry", {{"text", "Ali"}});
                },
                [&bob] { return bob.look() && bob.shows("Alice"); })
            .step(
                "he taps it and invites: Lake Words hears it went",
                [&bob] {
                    bob.drive("tap Alice");
                    bob.drive("trigger Invite");
                    bob.drive("pool");
                },
                [this] { return m_app->saw(R"({"contactPickerResponse":{"success":true}})"); });
    }

    std::unique_ptr<TestApp> m_app;
};

TEST_F(DownloadInvitationFlowProcessTest, AnInvitationSentFromTheGamesCardIsShownToTheContactAndIgnored) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    setUp(script);
    contacts(script);
    script.step("Lake Words is installed on Bob's phone",
                [this] { TestApp::install(phone(1), st_gid, "lakewords", "Lake Words"); });
    registerTestApp(script, phone(1), st_gid, st_uuid, m_app);
    test::openPav(script, alice);
    test::openPav(script, user(1));
    invite(script, "Bob invites Alice");
    script
        .step(
            "Alice's core lists the invitation, her Invites tab shows it from Bob",
            [&alice] { alice.drive("tab invitations"); },
            [this, &alice] {
                return phone(0).ui(Service::Core).replied({st_invitation, R"("status":"Pending")"}) && alice.look() &&
                       alice.shows("Received (1)") && alice.rowShows("Lake Words") && alice.rowShows("Bob");
            })
        .step(
            "a tap opens it: who invites her, to what", [&alice] { alice.drive("tap Lake Words"); },
            [&alice] {
                return alice.look() && alice.frontIs("tpaInvitationReceivePage") &&
                       alice.shows("Bob would like to invite you to download Lake Words");
            })
        .step(
            "Ignore asks how", [&alice] { alice.drive("trigger Ignore"); },
            [&alice] {
                return alice.look() && alice.frontIs("downloadInviteIgnoreDialog") && alice.shows("For Lake Words");
            })
        .step(
            "she ignores the game's invitations from now on: her core drops this one",
            [&alice] {
                alice.drive("tap For Lake Words");
                alice.drive("tap Ignore");
            },
            [this, &alice] {
                return phone(0).ui(Service::Core).saw(R"("listRemove":{"type":"tpaDownloadInvitation")") &&
                       alice.look() && !alice.frontIs("tpaInvitationReceivePage") && alice.shows("Received (0)");
            });
    invite(script, "Bob invites her again");
    script.waitFor("Alice's core turns it away: no second invitation on her list", [this] {
        return phone(0).logged(Service::Core, "; user is ignoring invitations for this application") &&
               phone(0).ui(Service::Core).count(st_invitation) == 1;
    });
    EXPECT_EQ(run(script), "");
    m_app.reset();
}

}  // namespace
}  // namespace pav
