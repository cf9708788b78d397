// Appointments through every form they take: the UI's JSON, the vCalendar, the stored CICAL bytes,
// back to a vCalendar and to JSON.
#include "runtime/io/Clock.h"
#include "wmgroups/calendar/cical/CicalReader.h"
#include "wmgroups/calendar/cical/CicalWriter.h"
#include "wmgroups/calendar/json/JsonReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tuq::calendar;
using vcalendar::VCalendar;

std::uint64_t const st_nowMillis = 1760000000000ull;

// The events of one calendar through the JSON reader into a vCalendar.
VCalendar fromJson(std::vector<std::string> const& events) {
    VCalendar calendar;
    vcalendar::VCalendarWriter writer(calendar);
    json::JsonReader reader(writer);
    for (std::string const& event : events) {
        EXPECT_EQ(0u, reader.read(event, writer)) << event;
        EXPECT_EQ(0u, reader.finishWritingVEvent()) << event;
    }
    reader.finishWritingVCalendar();
    calendar.syncVersion = reader.syncVersion();
    return calendar;
}

std::string toCical(VCalendar const& calendar) {
    std::string bytes;
    cical::CicalWriter writer(bytes, true);
    EXPECT_EQ(vcalendar::VCalendarReader::Result::Written, vcalendar::VCalendarReader(writer, calendar).write());
    return bytes;
}

VCalendar fromCical(std::string const& bytes, std::string const& syncVersion) {
    VCalendar calendar;
    vcalendar::VCalendarWriter writer(calendar);
    EXPECT_EQ(0u, cical::CicalReader(orv::io::Clock([] { return st_nowMillis; })).read(bytes, writer));
    calendar.syncVersion = syncVersion;
    return calendar;
}

struct Case {
    char const* name;
    std::vector<std::string> events;
    char const* expected;
    // The reminder as the vCalendar holds it, before and after the bytes.
    char const* reminder;
};

Case const st_cases[] = {
    {"plain event, id 10, reminder before the start",
     {R"({"uri":"10","subject":"Standup","location":"Room 1","notes":"Daily","start":1772460000,"end":1772461800,)"
      R"("timezone":"America/New_York","reminder":15,"freeBusyStatus":"Busy","sensitivity":"public",)"
      R"("allDayEvent":false,"syncVersion":"v1"})"},
     R"({"BeginVCalendar":{"BeginVEvent":{"uri":"10","freeBusyStatus":"Busy","start":1772460000,"end":1772461800,)"
     R"("subject":"Standup","location":"Room 1","notes":"Daily","allDayEvent":false,"reminder":15,)"
     R"("sensitivity":"public","recurrenceId":0,"timezone":"America/New_York","syncVersion":"v1"}}})",
     "-P00DT00H15M00S"},
    {"weekly every other week with an exception, id 123",
     {R"({"BeginVCalendar":{"BeginVEvent":{"uri":"123","subject":"Review","start":1772726400,"end":1772730000,)"
      R"("timezone":"Europe/Helsinki","reminder":-1,"recurrence":{"type":"ActiveSync","frequency":"weekly",)"
      R"("interval":2,"dayInWeek":34,"until":1777593600,"exception":[1773676800]}}}})"},
     R"({"BeginVCalendar":{"BeginVEvent":{"uri":"123","freeBusyStatus":"Free","start":1772726400,"end":1772730000,)"
     R"("subject":"Review","location":"","notes":"","allDayEvent":false,"sensitivity":"public","recurrenceId":0,)"
     R"("recurrence":{"type":"ActiveSync","frequency":"weekly","until":1777593600,"interval":2,"dayInWeek":34,)"
     R"("exception":[1773676800]},"timezone":"Europe/Helsinki","syncVersion":""}}})",
     nullptr},
    {"all-day, three days counted, reminder at the start, id above 2^31",
     {R"({"uri":"3000000000","subject":"Fair","start":1780272000,"end":1780358400,"allDayEvent":true,)"
      R"("timezone":"GMT","reminder":0,"freeBusyStatus":"Free","sensitivity":"private",)"
      R"("recurrence":{"type":"ActiveSync","frequency":"daily","numOccurrences":3,"exception":[1780358400]}})"},
     R"({"BeginVCalendar":{"BeginVEvent":{"uri":"3000000000","freeBusyStatus":"Free","start":1780272000,)"
     R"("end":1780358400,"subject":"Fair","location":"","notes":"","allDayEvent":true,"reminder":0,)"
     R"("sensitivity":"private","recurrenceId":0,"recurrence":{"type":"ActiveSync","frequency":"daily",)"
     R"("until":1780531199,"interval":1,"exception":[1780358400]},"timezone":"GMT","syncVersion":""}}})",
     "+P00DT00H00M00S"},
    {"second Tuesday monthly with a conference",
     {R"({"uri":"77","subject":"Board","location":"Room 4","notes":"Agenda","start":1768006800,"end":1768012200,)"
      R"("timezone":"Asia/Tokyo","sensitivity":"private","reminder":120,"conference":{"moderatorPhone":"5551234",)"
      R"("moderatorAccessCode":"99","participantPhone":"5555678"},)"
      R"("recurrence":{"type":"ActiveSync","frequency":"monthly-relative","weekInMonth":2,"dayInWeek":4}})"},
     R"({"BeginVCalendar":{"BeginVEvent":{"uri":"77","freeBusyStatus":"Free","start":1768006800,"end":1768012200,)"
     R"("subject":"Board","location":"Room 4","notes":"Agenda","conference":{"moderatorPhone":"5551234",)"
     R"("moderatorAccessCode":"99","participantPhone":"5555678"},"allDayEvent":false,"reminder":120,)"
     R"("sensitivity":"private","recurrenceId":0,"recurrence":{"type":"ActiveSync","frequency":"monthly-relative",)"
     R"("interval":1,"dayInWeek":4,"weekInMonth":2},"timezone":"Asia/Tokyo","syncVersion":""}}})",
     "-P00DT02H00M00S"},
    {"yearly on 15 March in UTC, the largest id, an extension member",
     {R"({"uri":"4294967295","subject":"Renewal","start":1771588800,"end":1771592400,"timezone":"",)"
      R"("freeBusyStatus":"OutOfOffice","status":"confirmed","sensitivity":"private",)"
      R"("recurrence":{"type":"ActiveSync","frequency":"yearly","monthInYear":3,"dayInMonth":15}})"},
     R"({"BeginVCalendar":{"BeginVEvent":{"uri":"4294967295","freeBusyStatus":"OutOfOffice","start":1771588800,)"
     R"("end":1771592400,"subject":"Renewal","location":"","notes":"","allDayEvent":false,"sensitivity":"private",)"
     R"("recurrenceId":0,"recurrence":{"type":"ActiveSync","frequency":"yearly","interval":1,"dayInMonth":15,)"
     R"("monthInYear":3},"timezone":"","syncVersion":""}}})",
     nullptr},
};

TEST(VCalendarRoundTrip, JsonCicalJsonAsTable) {
    for (Case const& c : st_cases) {
        SCOPED_TRACE(c.name);
        VCalendar const first = fromJson(c.events);
        VCalendar const second = fromCical(toCical(first), first.syncVersion);
        ASSERT_EQ(1u, second.events.size());
        EXPECT_EQ(c.expected, second.getAsJson());
        EXPECT_EQ(first.getAsJson(), second.getAsJson());
        if (c.reminder) {
            EXPECT_EQ(c.reminder, first.events[0].reminder.text());
            EXPECT_EQ(c.reminder, second.events[0].reminder.text());
        } else {
            EXPECT_FALSE(second.events[0].hasReminder);
        }
        // What the service lists reads back to the same appointment.
        VCalendar const again = fromCical(toCical(fromJson({second.getAsJson()})), second.syncVersion);
        EXPECT_EQ(c.expected, again.getAsJson());
    }
}

TEST(VCalendarRoundTrip, ChangedOccurrenceStaysWithItsSeries) {
    std::string const parent =
        R"({"uri":"500","subject":"Class","location":"Hall","start":1772460000,"end":1772463600,)"
        R"("timezone":"America/New_York","reminder":10,"recurrence":{"type":"ActiveSync","frequency":"weekly",)"
        R"("dayInWeek":2,"exception":[1773061200]}})";
    // Nothing of the parent is inherited: no location, reminder, rule or exceptions.
    std::string const child = R"({"uri":"501","parentUri":"500","subject":"Class moved","recurrenceId":1773666000,)"
                              R"("start":1773673200,"end":1773676800,"timezone":"America/New_York"})";
    VCalendar const first = fromJson({parent, child});
    VCalendar const second = fromCical(toCical(first), "");
    ASSERT_EQ(2u, second.events.size());
    EXPECT_EQ(
        R"({"BeginVCalendar":{"BeginVEvent":{"uri":"500","freeBusyStatus":"Free","start":1772460000,"end":1772463600,)"
        R"("subject":"Class","location":"Hall","notes":"","allDayEvent":false,"reminder":10,"sensitivity":"public",)"
        R"("recurrenceId":0,"recurrence":{"type":"ActiveSync","frequency":"weekly","interval":1,"dayInWeek":2,)"
        R"("exception":[1773061200,1773666000],"childUris":["501"]},"timezone":"America/New_York",)"
        R"("syncVersion":""}}})",
        second.getAsJson());
    vcalendar::VEvent const& moved = second.events[1];
    EXPECT_EQ("501", moved.uri);
    EXPECT_EQ("500", moved.parentUri);
    EXPECT_EQ("Class moved", moved.subject);
    EXPECT_EQ("", moved.location);
    EXPECT_FALSE(moved.hasReminder);
    EXPECT_FALSE(moved.hasRecurrence);
    std::int64_t seconds = 0;
    ASSERT_TRUE(moved.recurrenceId.toSeconds(seconds));
    EXPECT_EQ(1773666000, seconds);
    // The series' next occurrence skips both the cancelled and the replaced dates.
    data::DateTime search, start, end;
    data::DateTime::fromSeconds(1773061200 - 60, true, search);
    ASSERT_TRUE(second.events[0].recurrence.getNextWithEnd(search, start, end));
    ASSERT_TRUE(start.toSeconds(seconds));
    EXPECT_EQ(1773666000 + 7 * 86400, seconds);
}

// A zone with no number in the records (Berlin) does not travel: the series read back names no
// zone, and its rule runs in the phone's own zone (an empty region), not in UTC.
TEST(VCalendarRoundTrip, ASeriesWhoseZoneHasNoNumberRunsInThePhonesZone) {
    std::string const monday = R"({"uri":"600","subject":"Swim","start":1893972600,"end":1893976200,)"
                               R"("timezone":"Europe/Berlin","recurrence":{"type":"ActiveSync",)"
                               R"("frequency":"weekly","dayInWeek":2}})";
    VCalendar const first = fromJson({monday});
    EXPECT_EQ("Europe/Berlin", first.events[0].recurrence.timeZone);
    VCalendar const second = fromCical(toCical(first), "");
    ASSERT_EQ(1u, second.events.size());
    EXPECT_EQ("", second.timeZoneId);
    EXPECT_EQ("", second.events[0].recurrence.timeZone);
    // A zone with a number keeps it.
    std::string const newYork = R"({"uri":"601","subject":"Run","start":1893972600,"end":1893976200,)"
                                R"("timezone":"America/New_York","recurrence":{"type":"ActiveSync",)"
                                R"("frequency":"weekly","dayInWeek":1}})";
    EXPECT_EQ("America/New_York", fromCical(toCical(fromJson({newYork})), "").events[0].recurrence.timeZone);
}

}  // namespace
