// A group's events on two whole phones whose every process runs in the zone Europe/Berlin (their
// TZ): Alice adds an event on the phone's calendar card that Add Event opens, and Bob's calendar
// adds a weekly event of Monday at half past midnight, a Sunday in UTC. The zone has no number in
// the calendar's records, so each event reaches the other phone without its zone: there it is the
// phone's own. Both users' Events pages show both events on the day and at the time they were
// made for, and neither groups service logs a line of severity 2.
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const std::string st_zone = "Europe/Berlin";
// Monday 7 January 2030, 00:30 in Berlin: Sunday 23:30 UTC.
const std::int64_t st_swimStart = 1893972600;

class GroupEventZoneFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupEventZoneFlowProcessTest() : PavFlowPhonesTest("9e23", 1657) {
        for (int i = 0; i < 2; ++i) {
            phone(i).setZeldVariable("TZ", st_zone);
            phone(i).setServiceVariable("TZ", st_zone);
        }
    }

    // The lines of the service's log at severity 2 (a line: time, opcode, severity, text).
    static std::vector<std::string> severeLines(Phone& phone) {
        std::vector<std::string> lines;
        std::istringstream log(phone.log(Service::Groups));
        for (std::string line; std::getline(log, line);) {
            std::istringstream fields(line);
            std::string time, opcode;
            int severity = -1;
            if (fields >> time >> opcode >> severity && severity <= 2) lines.push_back(line);
        }
        return lines;
    }
    // The user's Events page shows the event under its day at its time (the clock's narrow spaces
    // read as spaces).
    static bool listsEvent(test::PavUser& user, const QString& day, const QString& subject, const QString& time) {
        QString under;
        for (const QStringList& row : user.rows()) {
            QStringList texts = row;
            texts.replaceInStrings(QChar(0x202F), QStringLiteral(" "));
            if (texts.size() == 1) under = texts.first();
            if (under == day && texts.contains(subject) && texts.contains(time)) return true;
        }
        return false;
    }
};

TEST_F(GroupEventZoneFlowProcessTest, EventsShowTheirTimesInThePhonesZoneWithNothingLoggedAsAnError) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpTeam(script, st_group);
    for (test::PavUser* each : {&alice, &bob}) test::openPav(script, *each, {"TZ=" + st_zone});
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "Alice's Add Event opens the calendar's card", [&alice] { alice.drive("trigger Add Event"); },
            [&alice] { return alice.look() && alice.frontIs("calendarEventCard") && alice.shows("New Event"); })
        .step(
            "she makes an event of Monday 14 January 2030 at half past midnight",
            [&alice] {
                alice.drive("type calendarEventTitle", {{"text", "Harbour walk"}});
                alice.drive("type calendarEventStart", {{"text", "2030-01-14 00:30"}});
                alice.drive("type calendarEventEnd", {{"text", "2030-01-14 01:30"}});
                alice.drive("trigger Save");
            },
            [&b] { return everyoneListed({&b}, "groupCalendarAppointment", "subject", "Harbour walk"); })
        .step(
            "Bob's calendar adds a weekly event of Mondays at half past midnight, from 7 January 2030",
            [&b] {
                const Json recurrence =
                    Json::object({{"type", "ActiveSync"}, {"frequency", "weekly"}, {"dayInWeek", 2}, {"interval", 1}});
                groupsUi(b).request(request("requestListAdd",
                                            {{"type", "groupCalendarAppointment"},
                                             {"id", st_group},
                                             {"elements", Json::array({Json::object({{"subject", "Morning swim"},
                                                                                     {"start", st_swimStart},
                                                                                     {"end", st_swimStart + 3600},
                                                                                     {"timezone", st_zone},
                                                                                     {"recurrence", recurrence}})})}}));
            },
            [&a] { return everyoneListed({&a}, "groupCalendarAppointment", "subject", "Morning swim"); });
    test::backToGroupLobby(script, alice);
    test::openGroupLobby(script, bob, "Team");
    for (test::PavUser* each : {&alice, &bob})
        script.step(
            each->phone().name() + "'s Events page shows each event on its Monday at half past midnight",
            [each] { each->drive("tap Events (2)"); },
            [each] {
                return each->look() && each->frontIs("groupEventListPane") &&
                       listsEvent(*each, "Mon, Jan 7, 2030", "Morning swim", "12:30 AM - 1:30 AM") &&
                       listsEvent(*each, "Mon, Jan 14, 2030", "Harbour walk", "12:30 AM - 1:30 AM");
            });
    script.step("neither groups service logged a line of severity 2", [&a, &b] {
        EXPECT_EQ(severeLines(a), std::vector<std::string>());
        EXPECT_EQ(severeLines(b), std::vector<std::string>());
    });
    EXPECT_EQ(run(script, 300000), "");
}

}  // namespace
}  // namespace pav
