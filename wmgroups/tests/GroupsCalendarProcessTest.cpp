// The phone's calendar as one more client of a running wmgroups: it adds, lists, changes and
// removes a group's appointment and lists the upcoming events, while the UI's client sees the
// upcoming-events list follow; the database is sound at the end.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/Json.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <regex>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

// The appointment's identifier in the calendar's listAdd.
std::string addedUri(std::vector<std::string> const& frames) {
    std::regex const uri(R"re("listAdd":\{"type":"groupCalendarAppointment".*?"uri":"([0-9]+)")re");
    for (std::string const& frame : frames) {
        std::smatch match;
        if (std::regex_search(frame, match, uri)) return match[1];
    }
    return std::string();
}

TEST(GroupsCalendarProcessTest, ThePhoneCalendarServesAGroupsAppointmentsOnTheServicesObject) {
    orv::io::AsyncLoop loop;
    GroupsPhone a{"0a0b0c11", "Alice", "11"};
    std::unique_ptr<UiClient> const calendar = a.client();
    std::string const groupUri = "tuqpim://group/1";
    // The appointment with these members first; far ahead, so that it is upcoming whatever the day
    // of the run.
    auto const appointment = [](std::vector<Json::Member> members, std::string const& syncVersion) {
        for (Json::Member const& member : std::initializer_list<Json::Member>{{"location", "Room 1"},
                                                                              {"notes", "Daily"},
                                                                              {"start", 4102480800},
                                                                              {"end", 4102484400},
                                                                              {"timezone", "Europe/Helsinki"},
                                                                              {"reminder", 15},
                                                                              {"allDayEvent", false}})
            members.push_back(member);
        members.emplace_back("syncVersion", syncVersion);
        return Json::object(members);
    };
    auto const list = [&](std::string const& kind, std::string const& cookie, Json const& element) {
        ASSERT_TRUE(calendar->request(request(kind, {{"type", "groupCalendarAppointment"},
                                                     {"id", groupUri},
                                                     {"cookie", cookie},
                                                     {"elements", Json::array({element})}})));
    };
    std::string uri;
    pav::testing::Script script;
    script
        .step(
            "A starts", [&] { a.start(); }, [&] { return a.started() && a.uiOpen(); })
        .step(
            "the UI creates a group", [&] { a.request(R"({"groupCreateNew":{"name":"Team","cookie":"c1"}})"); },
            [&] {
                return a.replied({R"("listAdd":{"type":"group")", R"("cookie":"c1")"});
            })
        .step(
            "the calendar adds an appointment",
            [&] {
                list("requestListAdd", "k1", appointment({{"subject", "Standup"}}, "v1"));
            },
            [&] {
                uri = addedUri(calendar->replies());
                return calendar->replied({R"("listAdd":{"type":"groupCalendarAppointment")", R"("cookie":"k1")",
                                          R"("subject":"Standup")", R"("syncVersion":"v1")"}) &&
                       !uri.empty();
            })
        .step("the UI's upcoming events gain it", {},
              [&] {
                  return a.replied({R"("listAdd":{"type":"groupEventsUpcoming")", R"("uri":")" + uri + "\"",
                                    R"("start":"4102480800")", R"("end":"4102484400")"});
              })
        .step(
            "the calendar lists the group's appointments",
            [&] {
                ASSERT_TRUE(calendar->request(request(
                    "requestListAll", {{"type", "groupCalendarAppointment"}, {"id", groupUri}, {"cookie", "all1"}})));
            },
            [&] {
                return calendar->replied({R"("listAll":{"type":"groupCalendarAppointment")"}) &&
                       calendar->replied({R"("uri":")" + uri + "\"", R"("subject":"Standup")", "listChunk"});
            })
        .step(
            "and the upcoming events",
            [&] {
                ASSERT_TRUE(calendar->request(request(
                    "requestListAll", {{"type", "groupEventsUpcoming"}, {"id", groupUri}, {"cookie", "all2"}})));
            },
            [&] {
                return calendar->replied({R"("listAll":{"type":"groupEventsUpcoming")"}) &&
                       calendar->replied({"listChunk", R"("uri":")" + uri + "\"", R"("start":"4102480800")"});
            })
        .step(
            "the calendar changes it",
            [&] {
                list("requestListChange", "k2", appointment({{"uri", uri}, {"subject", "Standup moved"}}, "v2"));
            },
            [&] {
                return calendar->replied(
                           {R"("listChange":{"type":"groupCalendarAppointment")", R"("subject":"Standup moved")"}) &&
                       a.replied({R"("listChange":{"type":"groupEventsUpcoming")", R"("subject":"Standup moved")"});
            })
        .step(
            "the calendar removes it",
            [&] {
                list("requestListRemove", "k3", Json::object({{"uri", uri}}));
            },
            [&] {
                return calendar->replied({R"("listRemove":{"type":"groupCalendarAppointment")", uri}) &&
                       a.replied({R"("listRemove":{"type":"groupEventsUpcoming")", uri});
            });
    std::string const stuck = script.run(loop, 120000);
    std::string frames;
    for (std::string const& reply : calendar->replies()) frames += reply.substr(0, 300) + "\n";
    ASSERT_EQ("", stuck) << "calendar:\n" << frames;
    // The UI never saw the calendar's own listAll.
    for (std::string const& reply : a.replies()) EXPECT_EQ(std::string::npos, reply.find(R"("cookie":"all1")"));
    EXPECT_EQ(0, a.stop());
    EXPECT_EQ("ok\n", sqliteTool(a.database(), "pragma integrity_check;"));
    EXPECT_EQ("0\n", sqliteTool(a.database(),
                                "select count(*) from TUQRecords natural join TUQTableIndex where Name = 'Cal:';"));
}

}  // namespace
}  // namespace tuq::test
