// The sheets whose recipients field or category drop-down grows with use, filled past the screen
// as a year leaves them and taken through pav's controls as a finger does: Alice, with 101 other
// users on her contact list (and, for Invite to PAV, 20 categories of her own), fills each sheet's
// recipients field with 100 of them (contacts picked from their completions, or e-mail addresses
// entered), then reaches what lies below: the next completion, the message, the security
// question's answer, Category's last option and Send. Each sheet is drawn so, without a fault.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

constexpr int st_recipients = 100;
constexpr int st_categories = 20;
// A sheet of a hundred recipients is drawn for each answer: on a loaded machine that takes a while.
constexpr int st_answerMs = 180000;

// The other user of that number (from 1): "Guest 001".
std::string prv_guest(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Guest %03d", number);
    return name;
}
// That user's e-mail address: "guest001@example.com".
std::string prv_address(int number) {
    char address[40];
    std::snprintf(address, sizeof address, "guest%03d@example.com", number);
    return address;
}
// Her own category of that number (from 1): "Shelf 01".
std::string prv_category(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Shelf %02d", number);
    return name;
}

class FilledSheetsFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<int> {
public:
    // For the sheets' steps.
    using PavFlowPhonesTest::phone;
    PhoneWebServices& web() { return m_web; }

protected:
    FilledSheetsFlowProcessTest() : PavFlowPhonesTest("f5a1", 2901) {
        m_web.channels();
        channelsAt(m_web);
    }

    PhoneWebServices m_web;
};

// How a sheet's recipients field is filled: with contacts' completions or typed e-mail addresses.
enum class Recipients { Contacts, Emails };

// One driver command the user gives on the filled sheet, with the text it types, if any.
struct Reach {
    std::string command;
    std::string text;
};

struct FilledSheet {
    char const* name;
    // The steps that bring it to the front, with what it takes first.
    std::function<void(pav::testing::Script&, FilledSheetsFlowProcessTest&, test::PavUser&)> open;
    char const* front;
    Recipients recipients;
    // What lies below the recipients, reached in order.
    std::vector<Reach> reach;
    // The sheet's accept action, listed among what the finger reaches.
    char const* send;
    // Whether it offers her own categories: she makes 20 first.
    bool categories = false;
};

void prv_fromTab(pav::testing::Script& script, test::PavUser& alice, char const* tab, char const* action,
                 char const* front) {
    script.step(
        std::string("she opens ") + action + " from the " + tab + " tab",
        [&alice, tab, action] {
            alice.drive(std::string("tab ") + tab);
            alice.drive(std::string("trigger ") + action);
        },
        [&alice, front] { return alice.look() && alice.frontIs(front); });
}

std::vector<FilledSheet> const& prv_sheets() {
    static std::vector<FilledSheet> const sheets = {
        {"Send Broadcast Message",
         [](pav::testing::Script& script, FilledSheetsFlowProcessTest&, test::PavUser& alice) {
             prv_fromTab(script, alice, "chats", "Send Broadcast Message", "broadcastMessageSheet");
         },
         "broadcastMessageSheet",
         Recipients::Contacts,
         {{"type tokenEntry", prv_guest(101)}, {"tap " + prv_guest(101), ""}, {"type message", "To all of you"}},
         "Send"},
        {"Invite to PAV",
         [](pav::testing::Script& script, FilledSheetsFlowProcessTest&, test::PavUser& alice) {
             prv_fromTab(script, alice, "invitations", "Invite to PAV", "ComposeInvite");
         },
         "ComposeInvite",
         Recipients::Emails,
         {{"type message", "Join us on PAV"}, {"tap " + prv_category(st_categories), ""}},
         "Send",
         true},
        {"a group's Invite with the security question",
         [](pav::testing::Script& script, FilledSheetsFlowProcessTest& test, test::PavUser& alice) {
             createGroup(script, test.phone(0), "Team", "c1");
             script.step(
                 "she turns on the security question on invites in her settings",
                 [&alice] {
                     alice.drive("tab contacts");
                     alice.drive("trigger Settings");
                     alice.drive("tap Security Question on Invites");
                 },
                 [&alice] { return alice.look() && alice.frontIs("settingsPage"); });
             test::openGroupLobby(script, alice, "Team");
             script.step(
                 "its Invite opens the group's Invite sheet", [&alice] { alice.drive("trigger Invite"); },
                 [&alice] { return alice.look() && alice.frontIs("groupComposeInviteSheet"); });
         },
         "groupComposeInviteSheet",
         Recipients::Emails,
         {{"tap Where did we meet?", ""}, {"type securityAnswer", "At the harbour"}},
         "Send"},
        {"Invite to Channel",
         [](pav::testing::Script& script, FilledSheetsFlowProcessTest& test, test::PavUser& alice) {
             test::createChannel(script, alice, "Harbour Notes", "Ann Harbour",
                                 [&test] { return !test.web().channelNamed("Harbour Notes").id.empty(); });
             script
                 .step(
                     "she opens her channel (a tap while it is still being created says so: she taps again)", [] {},
                     [&alice] {
                         if (!alice.look() || alice.toastShowing()) return false;
                         if (alice.frontIs("channelSummaryPage")) return true;
                         alice.act("tap Harbour Notes");
                         return false;
                     })
                 .step(
                     "Invite to Channel opens its sheet", [&alice] { alice.drive("trigger Invite to Channel"); },
                     [&alice] { return alice.look() && alice.frontIs("channelComposeInviteSheet"); });
         },
         "channelComposeInviteSheet",
         Recipients::Contacts,
         {{"type tokenEntry", prv_guest(101)}, {"tap " + prv_guest(101), ""}, {"type message", "Follow us"}},
         "Send"},
    };
    return sheets;
}

// Each sheet a test of its own, so that the sheets run side by side.
TEST_P(FilledSheetsFlowProcessTest, TheSheetFilledPastTheScreenReachesItsLastControls) {
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    std::string refused;
    script.failWhen([&refused] { return refused; });
    setUp(script);
    test::openPav(script, alice);
    FilledSheet const& sheet = prv_sheets()[std::size_t(GetParam())];
    for (int i = 1; sheet.categories && i <= st_categories; ++i) {
        test::newCategory(script, alice, prv_category(i));
        script.step(
            "she adds no one to it", [] {},
            [&alice] {
                if (!alice.look()) return false;
                if (alice.shows("Select Contacts")) alice.act("trigger Skip");
                return alice.look() && !alice.sheetOpen() && !alice.dialogOpen();
            });
    }
    script.step(
        "101 other users join her contact list: her Contacts tab lists them",
        [this] {
            std::vector<Server::Listed> guests;
            for (int i = 1; i <= st_recipients + 1; ++i) {
                char pin[16];
                std::snprintf(pin, sizeof pin, "e5a1%04x", i);
                guests.push_back({pin, prv_guest(i)});
            }
            ASSERT_TRUE(m_server.addOtherContacts(phone(0), guests));
        },
        [&alice] {
            if (!alice.look() || alice.activeTab() != "contacts") return false;
            for (QJsonValue const& list : alice.scene()["lists"].toArray())
                if (list.toObject()["count"].toInt() >= st_recipients + 1) return true;
            return false;
        });
    {
        std::string const name = sheet.name;
        sheet.open(script, *this, alice);
        // A recipient a step, the test server's loop turning between; what the finger is refused
        // ends the story at once.
        for (int i = 1; i <= st_recipients; ++i)
            script.step(name + ": recipient " + std::to_string(i), [&alice, &sheet, &refused, name, i] {
                bool const contact = sheet.recipients == Recipients::Contacts;
                std::string const typed = contact ? prv_guest(i) : prv_address(i);
                for (std::string const& command :
                     {std::string("type tokenEntry"), contact ? "tap " + typed : std::string("submit tokenEntry")}) {
                    test::PavUser::Attributes text;
                    if (command.rfind("type", 0) == 0) text.push_back({"text", typed});
                    std::string const answer = alice.act(command, text, st_answerMs);
                    if (answer != "ok" && refused.empty())
                        refused = name + ", recipient " + std::to_string(i) + ": " + command + ": " + answer;
                }
            });
        script.step(
            name + ": " + std::to_string(st_recipients) + " recipients", [] {},
            [&alice, &sheet] {
                QString const last = QString::fromStdString(
                    sheet.recipients == Recipients::Contacts ? prv_guest(st_recipients) : prv_address(st_recipients));
                // A typed address shows as itself, or as "Email: ADDRESS" (indexOf matches a whole text).
                return alice.look() && alice.frontIs(sheet.front) &&
                       alice.front().indexOf(QRegularExpression("(.*: )?" + QRegularExpression::escape(last))) >= 0;
            });
        script.step(name + ": she reaches what lies below them", [&alice, &sheet, name] {
            for (Reach const& reach : sheet.reach) {
                test::PavUser::Attributes attributes;
                if (!reach.text.empty()) attributes.push_back({"text", reach.text});
                EXPECT_EQ(alice.act(reach.command, attributes, st_answerMs), "ok") << name << ": " << reach.command;
            }
            EXPECT_GE(alice.controlIndex(sheet.send), 0) << name;
        });
        test::drawnWhole(script, alice, name + ": drawn filled, without a fault",
                         shot(("filled-" + std::string(sheet.front)).c_str()));
        script.step(
            name + ": she cancels it", [&alice] { alice.drive("trigger Cancel"); },
            [&alice, &sheet] { return alice.look() && !alice.frontIs(sheet.front); });
    }
    EXPECT_EQ(run(script, 1800000), "");
}

INSTANTIATE_TEST_SUITE_P(Sheets, FilledSheetsFlowProcessTest, ::testing::Range(0, int(prv_sheets().size())),
                         [](::testing::TestParamInfo<int> const& info) {
                             return std::string(prv_sheets()[std::size_t(info.param)].front);
                         });

}  // namespace
}  // namespace pav
