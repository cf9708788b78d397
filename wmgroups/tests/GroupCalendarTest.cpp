// Group calendars on simulated phones: the phone calendar's list requests on one phone, an
// appointment added on A reaching B with its marks and an administrator's cancel removing it there,
// the upcoming-events timer on an injected clock, and changed occurrences merged into their series.
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "wmgroups/calendar/json/JsonReader.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"
#include "wmgroups/data/GroupCalendar.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/LogCapture.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional/optional_io.hpp>

#include <algorithm>
#include <list>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using orv::json::parser::Object;
using orv::json::parser::Value;

char const st_timer[] = "GroupCalendarManager::updateNextEvent";

// 2026-03-02 15:00Z to 15:30Z, a Monday.
std::int64_t const st_start = 1772463600;
std::int64_t const st_end = st_start + 1800;
std::int64_t const D = 86400;

std::string appointment(std::string const& subject, std::int64_t start, std::int64_t end,
                        std::string const& extra = std::string()) {
    return R"({"subject":")" + subject + R"(","location":"Room 1","notes":"Daily","start":)" + std::to_string(start) +
           R"(,"end":)" + std::to_string(end) +
           R"(,"timezone":"America/New_York","reminder":15,"allDayEvent":false,"syncVersion":"v1")" + extra + "}";
}

class GroupCalendarTest : public ::testing::Test {
protected:
    GroupCalendarTest() {
        for (GroupPhone* phone : {&a, &b}) phone->m_calendarNow = std::uint64_t(st_start - 3600) * 1000;
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    void createGroup() {
        m_groupA = a.createOnlyGroup();
        ASSERT_NE(0u, m_groupA);
        m_uriA = data::Group::makeUri(m_groupA);
    }
    void joinedGroup() {
        createGroup();
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        m_uriB = data::Group::makeUri(m_groupB);
        settle();
    }
    // The phone calendar's list request of one kind on a phone.
    static void listRequest(GroupPhone& phone, std::string const& kind, std::string const& groupUri,
                            std::string const& elements, std::string const& type = "groupCalendarAppointment") {
        phone.request(R"({")" + kind + R"(":{"type":")" + type + R"(","id":")" + groupUri +
                      R"(","cookie":"cal-1","elements":[)" + elements + "]}}");
    }
    static void listAll(GroupPhone& phone, std::string const& groupUri, std::string const& type) {
        phone.request(R"({"requestListAll":{"type":")" + type + R"(","id":")" + groupUri + R"(","cookie":"all"}})");
    }
    // The members of the only element of the last message of that kind and type.
    static Object const& only(GroupPhone& phone, std::string const& kind, std::string const& type) {
        std::string const elements = elementsOf(phone.m_ui, kind, type);
        static std::list<std::unique_ptr<Value>> kept;
        kept.emplace_back(new Value(Value::parse(elements)));
        auto const& array = kept.back()->asArray();
        EXPECT_EQ(1u, array.size()) << kind << " " << type << ": " << elements;
        static Object const empty("{}");
        return array.size() == 1 ? array.begin()->asObject() : empty;
    }
    static std::string text(Object const& object, std::string const& key) {
        auto const member = object.find(key);
        return member == object.end() ? std::string("<none>") : member->value->asString();
    }
    static std::size_t count(GroupPhone& phone, std::string const& kind, std::string const& type) {
        return phone.uiMessages(kind, type).size();
    }
    static boost::posix_time::time_duration armed(GroupPhone& phone) {
        for (auto const& task : phone.m_timers)
            if (task->m_name == st_timer && !task->m_cancelled) return task->m_interval;
        return boost::posix_time::not_a_date_time;
    }
    static std::string upcoming(std::string const& uri, std::string const& subject, std::int64_t start,
                                std::int64_t end, bool unread, std::string const& tail = std::string()) {
        return R"({"uri":")" + uri + R"(","parentUri":")" + uri + R"(","subject":")" + subject +
               R"(","location":"Room 1","allDayEvent":false,"start":")" + std::to_string(start) + R"(","end":")" +
               std::to_string(end) + R"(","recurring":)" + (tail.empty() ? "false" : "true") + R"(,"isUnread":)" +
               (unread ? "true" : "false") + tail + "}";
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
    std::string m_uriA;
    std::string m_uriB;
};

TEST_F(GroupCalendarTest, ThePhoneCalendarAddsListsChangesAndRemovesAnAppointment) {
    createGroup();
    a.m_ui.clear();
    // A "uri" of the calendar's own is ignored: the service gives the identifier.
    listRequest(a, "requestListAdd", m_uriA, appointment("Standup", st_start, st_end, R"(,"uri":"999")"));
    Object const& added = only(a, "listAdd", "groupCalendarAppointment");
    std::string const uri = text(added, "uri");
    EXPECT_NE("999", uri);
    EXPECT_NE(0u, calendar::vcalendar::uriNumber(uri)) << uri;
    EXPECT_EQ(uri, calendar::vcalendar::uriText(calendar::vcalendar::uriNumber(uri)));
    std::string addedText;
    added.write(addedText);
    EXPECT_EQ(R"({"uri":")" + uri +
                  R"(","freeBusyStatus":"Free","start":1772463600,"end":1772465400,"subject":"Standup",)"
                  R"("location":"Room 1","notes":"Daily","allDayEvent":false,"reminder":15,"sensitivity":"public",)"
                  R"("recurrenceId":0,"timezone":"America/New_York","syncVersion":"v1"})",
              addedText);
    EXPECT_NE(std::string::npos, a.uiMessages("listAdd", "groupCalendarAppointment")[0].find(R"("cookie":"cal-1")"));
    auto const stored = a.record(m_groupA, Names::Cal, uri);
    ASSERT_TRUE(stored && stored->m_bytes);
    auto const version = a.record(m_groupA, Names::InternalCal, uri);
    ASSERT_TRUE(version && version->m_string);
    EXPECT_EQ("v1", *version->m_string);
    EXPECT_EQ("[" + upcoming(uri, "Standup", st_start, st_end, false) + "]",
              elementsOf(a.m_ui, "listAdd", "groupEventsUpcoming"));
    EXPECT_EQ(boost::posix_time::seconds(st_end + 1 - (st_start - 3600)), armed(a));

    // requestListAll answers the asking calendar with what the add announced.
    listAll(a, m_uriA, "groupCalendarAppointment");
    EXPECT_EQ("[" + addedText + "]", elementsOf(a.m_ui, "listAll", "groupCalendarAppointment"));
    listAll(a, m_uriA, "groupEventsUpcoming");
    EXPECT_EQ("[" + upcoming(uri, "Standup", st_start, st_end, false) + "]",
              elementsOf(a.m_ui, "listAll", "groupEventsUpcoming"));

    // Changes: refused ones store nothing and echo nothing.
    struct Change {
        char const* name;
        std::string element;
        bool applied;
        char const* logged;
    };
    std::vector<Change> const changes = {
        {"without uri", appointment("No uri", st_start, st_end), false, "::change: Parsing JSON message: no such key"},
        {"of an unknown appointment", appointment("Unknown", st_start, st_end, R"(,"uri":"123")"), false,
         "::changeAppointment: record does not exist for calendar appt with uri=123"},
        {"moved by a day", appointment("Moved", st_start + D, st_end + D, R"(,"uri":")" + uri + R"(")"), true, nullptr},
    };
    for (Change const& c : changes) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        a.m_ui.clear();
        listRequest(a, "requestListChange", m_uriA, c.element);
        EXPECT_EQ(c.applied ? 1u : 0u, count(a, "listChange", "groupCalendarAppointment"));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
    EXPECT_EQ("[" + changes[2].element + "]", elementsOf(a.m_ui, "listChange", "groupCalendarAppointment"));
    EXPECT_EQ("[" + upcoming(uri, "Moved", st_start + D, st_end + D, false) + "]",
              elementsOf(a.m_ui, "listChange", "groupEventsUpcoming"));
    listAll(a, m_uriA, "groupCalendarAppointment");
    Object const& listed = only(a, "listAll", "groupCalendarAppointment");
    EXPECT_EQ("Moved", text(listed, "subject"));
    EXPECT_EQ(uri, text(listed, "uri"));
    EXPECT_EQ(boost::posix_time::seconds(st_end + D + 1 - (st_start - 3600)), armed(a));

    // Removal by the administrator: the local copy goes, the list and the timer follow.
    a.m_ui.clear();
    listRequest(a, "requestListRemove", m_uriA, R"({"uri":")" + uri + R"("})");
    EXPECT_EQ(R"([{"uri":")" + uri + R"("}])", elementsOf(a.m_ui, "listRemove", "groupCalendarAppointment"));
    EXPECT_EQ(1u, count(a, "listRemove", "groupEventsUpcoming"));
    EXPECT_FALSE(a.record(m_groupA, Names::Cal, uri));
    EXPECT_FALSE(a.record(m_groupA, Names::InternalCal, uri));
    EXPECT_TRUE(a.m_calendars->groupEventMap().at(m_groupA).empty());
    EXPECT_TRUE(armed(a).is_not_a_date_time());
    listAll(a, m_uriA, "groupCalendarAppointment");
    EXPECT_EQ("[]", elementsOf(a.m_ui, "listAll", "groupCalendarAppointment"));

    std::string const own = a.pin() + " " + std::to_string(m_groupA);
    EXPECT_EQ((std::vector<std::string>{"CalendarEventCreate " + own + " Standup Room 1 Daily",
                                        "CalendarEventUpdate " + own + " Moved Room 1 Daily",
                                        "CalendarEventDelete " + own + " Cancelled: Moved Room 1 Daily"}),
              a.m_events.events);

    // Requests without a group or of a type the calendar does not serve.
    LogCapture log;
    a.m_ui.clear();
    listRequest(a, "requestListAdd", "", appointment("Nowhere", st_start, st_end));
    EXPECT_TRUE(log.contains("::add: Received requestListAdd with empty group uri"));
    listRequest(a, "requestListRemove", m_uriA, R"({"subject":"no uri"})");
    EXPECT_TRUE(log.contains("::remove: Parsing JSON message: no such key: uri"));
    listRequest(a, "requestListAdd", m_uriA, appointment("Other", st_start, st_end), "groupList");
    EXPECT_TRUE(a.m_ui.empty());
}

TEST_F(GroupCalendarTest, AnAppointmentAddedOnAReachesBAndAnAdministratorsCancelRemovesIt) {
    joinedGroup();
    b.m_ui.clear();
    listRequest(a, "requestListAdd", m_uriA,
                appointment("Review", st_start, st_end) + "," + appointment("Lunch", st_start + D, st_end + D));
    auto const addedOnA = Value::parse(elementsOf(a.m_ui, "listAdd", "groupCalendarAppointment"));
    ASSERT_EQ(2u, addedOnA.asArray().size());
    std::string const review = addedOnA.asArray().begin()->asObject().get("uri").asString();
    std::string const lunch = std::next(addedOnA.asArray().begin())->asObject().get("uri").asString();
    settle();

    // B stores both, tells its UI and marks them unread.
    ASSERT_TRUE(b.record(m_groupB, Names::Cal, review));
    ASSERT_TRUE(b.record(m_groupB, Names::Cal, lunch));
    EXPECT_EQ(*a.record(m_groupA, Names::Cal, review)->m_bytes, *b.record(m_groupB, Names::Cal, review)->m_bytes);
    auto const onB = b.uiMessages("listAdd", "groupCalendarAppointment");
    ASSERT_EQ(2u, onB.size());
    EXPECT_NE(std::string::npos, onB[0].find(R"("id":")" + m_uriB + R"(")"));
    EXPECT_NE(std::string::npos, onB[0].find(R"("subject":"Review")"));
    std::string const reviewKey = "tuqpim://groupCalendarAppointment/" + review;
    EXPECT_TRUE(b.m_database->getNotification(reviewKey, m_groupB));
    EXPECT_TRUE(b.m_database->getNotification(m_uriB + "/GROUPLOBBYCAL", m_groupB));
    EXPECT_TRUE(b.m_database->hasGlobalSplat("EVENTS"));
    EXPECT_FALSE(a.m_database->getNotification("tuqpim://groupCalendarAppointment/" + review, m_groupA));
    auto const marked = b.uiMessages("listChange", "groupEventsUpcoming");
    ASSERT_EQ(2u, marked.size());
    EXPECT_NE(std::string::npos, marked[0].find(R"("isUnread":true)"));
    core::GroupUpdateManager::Items updates;
    b.m_updates->getUpdates(m_groupB, updates);
    ASSERT_EQ(2u, updates.size());
    EXPECT_EQ("CalendarEventNew", data::GroupUpdateItem::typeName(updates[0]->updateType));
    EXPECT_TRUE(updates[0]->calendarAppointmentUri == lunch || updates[0]->calendarAppointmentUri == review);
    // The update names the event; its author is named through the resolver.
    EXPECT_EQ(boost::optional<std::string>(updates[0]->calendarAppointmentUri == lunch ? "Lunch" : "Review"),
              updates[0]->name);
    EXPECT_FALSE(updates[0]->itemName);
    EXPECT_EQ("CalendarEventCreate " + a.pin() + " " + std::to_string(m_groupB) + " Review Room 1 Daily",
              b.m_events.events.at(0));

    // B looks at the review: its mark goes, "EVENTS" stays for the lunch.
    b.request(R"({"groupClearSplatEventUpcoming":{"groupUri":")" + m_uriB + R"(","eventUpcomingUri":")" + review +
              R"("}})");
    EXPECT_FALSE(b.m_database->getNotification(reviewKey, m_groupB));
    EXPECT_TRUE(b.m_database->hasGlobalSplat("EVENTS"));

    // A changes the review: B's copy and list follow.
    b.m_ui.clear();
    listRequest(a, "requestListChange", m_uriA,
                appointment("Review 2", st_start, st_end, R"(,"uri":")" + review + R"(")"));
    settle();
    ASSERT_EQ(1u, count(b, "listChange", "groupCalendarAppointment"));
    EXPECT_NE(std::string::npos,
              b.uiMessages("listChange", "groupCalendarAppointment")[0].find(R"("subject":"Review 2")"));
    updates.clear();
    b.m_updates->getUpdates(m_groupB, updates);
    ASSERT_EQ(3u, updates.size());
    EXPECT_EQ(1, std::count_if(updates.begin(), updates.end(), [](auto const& update) {
                  return data::GroupUpdateItem::typeName(update->updateType) == "CalendarEventChange" &&
                         update->name == std::string("Review 2");
              }));

    // A non-administrator's removal stays on his phone.
    b.m_ui.clear();
    listRequest(b, "requestListRemove", m_uriB, R"({"uri":")" + lunch + R"("})");
    settle();
    EXPECT_FALSE(b.record(m_groupB, Names::Cal, lunch));
    EXPECT_TRUE(a.record(m_groupA, Names::Cal, lunch));
    EXPECT_NE(
        std::string::npos,
        a.getGroupCalendarManager().getGroupCalendarAppointment(m_uriA, lunch)->getAppointmentSubject().find("Lunch"));

    // The administrator's removal cancels it for everyone: B's copy and its list entries go.
    b.m_ui.clear();
    a.m_ui.clear();
    listRequest(a, "requestListRemove", m_uriA, R"({"uri":")" + review + R"("})");
    settle();
    EXPECT_FALSE(a.record(m_groupA, Names::Cal, review));
    EXPECT_FALSE(b.record(m_groupB, Names::Cal, review));
    EXPECT_FALSE(b.record(m_groupB, Names::InternalCal, review));
    Object const& removed = only(b, "listRemove", "groupCalendarAppointment");
    EXPECT_EQ(review, text(removed, "uri"));
    EXPECT_EQ("Cancelled: Review 2", text(removed, "subject"));
    EXPECT_EQ(1u, count(b, "listRemove", "groupEventsUpcoming"));
    listAll(b, m_uriB, "groupCalendarAppointment");
    EXPECT_EQ("[]", elementsOf(b.m_ui, "listAll", "groupCalendarAppointment"));

    // A cancelled appointment that arrives as new is dropped at once and never shown.
    auto const appointmentOnA = a.getGroupCalendarManager().getGroupCalendarAppointment(m_uriA, lunch);
    ASSERT_TRUE(appointmentOnA);
    ASSERT_TRUE(appointmentOnA->cancel());
    auto const cancelled = appointmentOnA->convertToRecord();
    ASSERT_TRUE(cancelled);
    cancelled->author = orv::pin::Pin(a.pin());
    b.m_ui.clear();
    std::uint32_t tableId = 0;
    ASSERT_TRUE(b.m_database->findTableId(m_groupB, Names::Cal, tableId));
    database::Record stored = *cancelled;
    ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(*b.m_database).createRecord(m_groupB, tableId, stored));
    EXPECT_TRUE(b.getGroupCalendarManager().handleIncomingCalendarAddMessage(*cancelled, Names::Cal, m_groupB));
    EXPECT_FALSE(b.record(m_groupB, Names::Cal, lunch));
    EXPECT_EQ(0u, count(b, "listAdd", "groupCalendarAppointment"));
}

TEST_F(GroupCalendarTest, TheUpcomingTimerFiresOneSecondAfterEachOccurrenceEnds) {
    joinedGroup();
    std::string const series = appointment(
        "Daily", st_start, st_end, R"(,"recurrence":{"type":"ActiveSync","frequency":"daily","numOccurrences":2})");
    listRequest(a, "requestListAdd", m_uriA, series);
    std::string const uri = text(only(a, "listAdd", "groupCalendarAppointment"), "uri");
    b.m_ui.clear();
    settle();
    std::string const recurring = R"(,"recurrenceId":")";
    EXPECT_EQ("[" + upcoming(uri, "Daily", st_start, st_end, false, recurring + std::to_string(st_start) + "\"") + "]",
              elementsOf(b.m_ui, "listAdd", "groupEventsUpcoming"));
    std::string const key = "tuqpim://groupCalendarAppointment/" + uri;
    EXPECT_TRUE(b.m_database->getNotification(key, m_groupB));
    EXPECT_EQ(boost::posix_time::seconds(st_end + 1 - (st_start - 3600)), armed(b));

    // One second after the first occurrence ended: the second one.
    b.m_ui.clear();
    b.m_calendarNow = std::uint64_t(st_end + 1) * 1000;
    EXPECT_EQ(1u, b.fireTimers(st_timer));
    EXPECT_EQ(
        "[" + upcoming(uri, "Daily", st_start + D, st_end + D, true, recurring + std::to_string(st_start + D) + "\"") +
            "]",
        elementsOf(b.m_ui, "listChange", "groupEventsUpcoming"));
    EXPECT_EQ(boost::posix_time::seconds(D), armed(b));
    EXPECT_TRUE(b.m_database->getNotification(key, m_groupB));

    // After the last one: the appointment leaves the list and its mark goes with it.
    b.m_ui.clear();
    b.m_calendarNow = std::uint64_t(st_end + D + 1) * 1000;
    EXPECT_EQ(1u, b.fireTimers(st_timer));
    EXPECT_EQ(R"([{"uri":")" + uri + R"("}])", elementsOf(b.m_ui, "listRemove", "groupEventsUpcoming"));
    EXPECT_FALSE(b.m_database->getNotification(key, m_groupB));
    EXPECT_FALSE(b.m_database->hasGlobalSplat("EVENTS"));
    EXPECT_TRUE(armed(b).is_not_a_date_time());
    EXPECT_EQ(0u, b.fireTimers(st_timer));

    // A restart knows no upcoming events until the UI lists them; deleting the group forgets them.
    boost::shared_ptr<orv::io::TimerTask> timer;
    auto fresh = std::make_unique<core::GroupCalendarManager>(
        m_loop, b, b.m_profile, nullptr, orv::io::Clock([&] { return b.m_calendarNow; }),
        [&](boost::shared_ptr<orv::io::TimerTask> const& task) { timer = task; });
    EXPECT_TRUE(fresh->groupEventMap().empty());
    EXPECT_FALSE(fresh->clearCalendarDataForGroup(m_groupB));
    b.m_calendarNow = std::uint64_t(st_start - 3600) * 1000;
    core::GroupCalendarManager::Upcoming events;
    EXPECT_TRUE(fresh->getUpcomingEvents(m_uriB, events));
    EXPECT_EQ(1u, events.size());
    EXPECT_EQ(1u, fresh->groupEventMap().at(m_groupB).size());
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->m_cancelled);
    EXPECT_TRUE(fresh->clearCalendarDataForGroup(m_groupB));
    EXPECT_TRUE(fresh->groupEventMap().empty());
    EXPECT_TRUE(timer->m_cancelled);
    // The one timer does not outlive its manager.
    events.clear();
    EXPECT_TRUE(fresh->getUpcomingEvents(m_uriB, events));
    ASSERT_FALSE(timer->m_cancelled);
    fresh.reset();
    EXPECT_TRUE(timer->m_cancelled);
}

TEST_F(GroupCalendarTest, AChangedOccurrenceIsMergedIntoItsSeriesAtTheSeriesNextChange) {
    createGroup();
    std::string const weekly = R"(,"recurrence":{"type":"ActiveSync","frequency":"weekly","dayInWeek":2,)"
                               R"("exception":[1773068400]})";
    listRequest(a, "requestListAdd", m_uriA, appointment("Class", st_start, st_end, weekly));
    std::string const series = text(only(a, "listAdd", "groupCalendarAppointment"), "uri");
    // Two changed occurrences for the series: only the later one is kept.
    for (char const* subject : {"First move", "Class moved"}) {
        a.m_ui.clear();
        listRequest(a, "requestListAdd", m_uriA,
                    appointment(subject, st_start + 7 * D + 7200, st_end + 7 * D + 7200,
                                R"(,"parentUri":")" + series + R"(","recurrenceId":1773068400)"));
    }
    std::string const child = text(only(a, "listAdd", "groupCalendarAppointment"), "uri");
    a.m_ui.clear();
    listRequest(a, "requestListChange", m_uriA,
                appointment("Class", st_start, st_end, weekly + R"(,"uri":")" + series + R"(")"));
    ASSERT_EQ(1u, count(a, "listChange", "groupCalendarAppointment"));
    auto const merged = a.getGroupCalendarManager().getGroupCalendarAppointment(m_uriA, series);
    ASSERT_TRUE(merged && merged->getVCalendar());
    auto const& events = merged->getVCalendar()->events;
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(child, events[1].uri);
    EXPECT_EQ(series, events[1].parentUri);
    EXPECT_EQ("Class moved", events[1].subject);
    // The replaced date is no longer an exception of its own, only the moved occurrence's.
    EXPECT_EQ(std::vector<std::string>{child}, events[0].recurrence.childUris);
    std::string json;
    merged->emit(json);
    EXPECT_NE(std::string::npos, json.find(R"("exception":[1773068400])")) << json;
}

TEST_F(GroupCalendarTest, TheUpcomingElementOfEachKindOfAppointment) {
    std::int64_t const now = 1772460000;
    struct Case {
        char const* name;
        std::string json;
        char const* expected;
    };
    std::vector<Case> const cases = {
        {"ended an hour ago", appointment("Past", now - 7200, now - 3600), R"({"uri":"77"})"},
        {"under way", appointment("Now", now - 600, now + 600),
         R"({"uri":"77","parentUri":"77","subject":"Now","location":"Room 1","allDayEvent":false,)"
         R"("start":"1772459400","end":"1772460600","recurring":false,"isUnread":false})"},
        {"all day in Helsinki: local midnights",
         R"({"subject":"Fair","start":1773093600,"end":1773180000,"allDayEvent":true,"timezone":"Europe/Helsinki"})",
         R"({"uri":"77","parentUri":"77","subject":"Fair","location":"","allDayEvent":true,)"
         R"("start":"1773100800","end":"1773187200","recurring":false,"isUnread":false})"},
        {"a changed occurrence",
         appointment("Moved", now + 3600, now + 7200, R"(,"parentUri":"500","recurrenceId":1772463600)"),
         R"({"uri":"77","parentUri":"500","subject":"Moved","location":"Room 1","allDayEvent":false,)"
         R"("start":"1772463600","end":"1772467200","recurring":true,"isUnread":false,"recurrenceId":"1772463600"})"},
        {"a weekly series: its next occurrence",
         appointment("Weekly", now - 7 * D, now - 7 * D + 1800,
                     R"(,"recurrence":{"type":"ActiveSync","frequency":"weekly","dayInWeek":2})"),
         R"({"uri":"77","parentUri":"77","subject":"Weekly","location":"Room 1","allDayEvent":false,)"
         R"("start":"1772460000","end":"1772461800","recurring":true,"isUnread":false,"recurrenceId":"1772460000"})"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto calendar = std::make_shared<calendar::vcalendar::VCalendar>();
        {
            calendar::vcalendar::VCalendarWriter writer(*calendar);
            calendar::json::JsonReader reader(writer);
            reader.setUri("77", false);
            ASSERT_EQ(0u, reader.read(c.json, writer));
            ASSERT_EQ(0u, reader.finishWritingVEvent());
        }
        data::GroupCalendar appointment(*a.m_database, 0, "77", "", calendar,
                                        orv::io::Clock([] { return std::uint64_t(now) * 1000; }));
        std::string out;
        data::GroupEventUpcoming(appointment).emit(out);
        EXPECT_EQ(c.expected, out);
    }
    // Cancelling twice keeps one mark.
    data::GroupCalendar appointment(*a.m_database, 0, "77", "", std::make_shared<calendar::vcalendar::VCalendar>(),
                                    orv::io::Clock());
    appointment.getVCalendar()->events.emplace_back();
    appointment.getVCalendar()->events[0].subject = "Party";
    EXPECT_FALSE(appointment.isCancelled());
    EXPECT_TRUE(appointment.cancel());
    EXPECT_TRUE(appointment.cancel());
    EXPECT_EQ("Cancelled: Party", appointment.getAppointmentSubject());
    EXPECT_TRUE(appointment.isCancelled());
}

TEST_F(GroupCalendarTest, LeavingOrDeletingAGroupForgetsItsUpcomingEvents) {
    joinedGroup();
    listRequest(a, "requestListAdd", m_uriA, appointment("Review", st_start, st_end));
    settle();
    ASSERT_EQ(1u, b.m_calendars->groupEventMap().at(m_groupB).size());
    ASSERT_EQ(1u, a.m_calendars->groupEventMap().at(m_groupA).size());
    ASSERT_FALSE(armed(b).is_not_a_date_time());
    LogCapture log;
    b.request(R"({"groupLeave":{"groupUri":")" + m_uriB + R"("}})");
    EXPECT_EQ(0u, b.m_calendars->groupEventMap().count(m_groupB));
    EXPECT_TRUE(armed(b).is_not_a_date_time());
    EXPECT_TRUE(
        log.contains("TUQ::core::GroupCalendarManager::clearCalendarDataForGroup() Group data erased successfully"));
    a.request(R"({"groupDelete":{"groupUri":")" + m_uriA + R"("}})");
    EXPECT_EQ(0u, a.m_calendars->groupEventMap().count(m_groupA));
    EXPECT_TRUE(armed(a).is_not_a_date_time());
}

}  // namespace
}  // namespace tuq::test
