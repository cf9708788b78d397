#include "wmgroups/calendar/json/JsonReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/RecordingWriter.h"

#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace tuq::calendar;
using tuq::test::RecordingWriter;

// The calls of one event read and finished.
std::string eventCalls(std::string const& json, unsigned* parsed = nullptr) {
    RecordingWriter writer;
    {
        json::JsonReader reader(writer);
        unsigned const result = reader.read(json, writer);
        if (parsed) *parsed = result;
        reader.finishWritingVEvent();
    }
    return writer.joined();
}

std::string readCalls(std::string const& json) {
    RecordingWriter writer;
    {
        json::JsonReader reader(writer);
        reader.read(json, writer);
    }
    return writer.joined();
}

bool contains(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

TEST(CalendarJsonReader, MembersAsTable) {
    struct Case {
        char const* json;
        char const* present;
        char const* absent;
    } const cases[] = {
        {R"({"uri":"5","start":60})",
         "BeginProperty start\nBeginParameter PARAM_TZID\nParameterValue GMT\nEndParameter\nLocalDateTime 60 GMT\n",
         "\nDateTime"},
        {R"({"uri":"5","timezone":"","start":60})", "BeginProperty start\nDateTime 19700101T000100Z\n", "LocalDate"},
        {R"({"uri":"5","reminder":-1})", "BeginProperty uri\nInteger 5\n", "BeginVAlarm"},
        {R"({"uri":"5","reminder":15})",
         "BeginVAlarm\nBeginProperty PROPERTY_ACTION\nText DISPLAY\nEndProperty\nBeginProperty reminder\n"
         "BeginParameter PARAM_VALUE\nParameterValue DURATION\nEndParameter\nDuration -P00DT00H15M00S\n",
         nullptr},
        {R"({"uri":"5","freeBusyStatus":"busy","sensitivity":"secret"})", "BusyStatus 0\nEndProperty\n", nullptr},
        {R"({"uri":"5","sensitivity":"secret"})", "Class 4\n", nullptr},
        {R"({"uri":"5","status":"confirmed","n":3})",
         "BeginProperty status\nText confirmed\nEndProperty\nBeginProperty n\nEndProperty\n", nullptr},
        {R"({"uri":"5","start":1772719200,"end":1772722800,"timezone":"America/New_York",)"
         R"("recurrence":{"type":"ActiveSync","frequency":"daily","numOccurrences":3}})",
         "Frequency 3\nUntil 20260308T045959Z\nByMonthDay []\nInterval 1\n", "Count"},
        {R"({"uri":"abc","parentUri":"12"})",
         "BeginProperty uri\nInteger 0\nEndProperty\nBeginProperty parentUri\n"
         "Integer 12\n",
         nullptr},
        {R"({"uri":"5","location":"Room","notes":"Agenda","conference":{"moderatorPhone":"123",)"
         R"("moderatorAccessCode":"9"}})",
         "Text CCM:123x9 Room\nEndProperty\nBeginProperty notes\nText CCM:123x9\nAgenda\n", nullptr},
        {R"({"uri":"5","location":"Room","conference":{"participantPhone":"77"}})", "Text  CCP:77 Room\n", nullptr},
        {R"({"uri":"5","timezone":"","recurrence":{"type":"ActiveSync","frequency":"weekly","dayInWeek":2,)"
         R"("exception":[120]}})",
         "BeginProperty PROPERTY_EXDATE\nBeginParameter PARAM_TZID\nParameterValue \nEndParameter\n"
         "DateTime 19700101T000200Z\nEndProperty\nEndProperty\n",
         nullptr},
        {R"({"uri":"5","allDayEvent":true,"recurrence":{"type":"ActiveSync","frequency":"daily","exception":[86400]}})",
         "BeginParameter PARAM_VALUE\nParameterValue DATE\nEndParameter\nDateTime 19700102T000000\n", nullptr},
        {R"({"uri":"5","recurrenceId":0})", "EndVEvent", "recurrenceId"},
    };
    for (auto const& c : cases) {
        std::string const calls = eventCalls(c.json);
        EXPECT_TRUE(contains(calls, c.present)) << c.json << "\n" << calls;
        if (c.absent) {
            EXPECT_FALSE(contains(calls, c.absent)) << c.json << "\n" << calls;
        }
    }
}

TEST(CalendarJsonReader, OtherRecurrenceTypeStopsTheEvent) {
    RecordingWriter writer;
    json::JsonReader reader(writer);
    EXPECT_EQ(1u, reader.read(R"({"uri":"5","recurrence":{"type":"Other"},"subject":"never"})", writer));
    EXPECT_FALSE(contains(writer.joined(), "never"));
    EXPECT_EQ(0u, reader.finishWritingVEvent());
}

TEST(CalendarJsonReader, WrongJsonTypesComeOut) {
    for (char const* json : {R"({"start":"soon"})", R"({"recurrence":{"exception":5}})", R"({"reminder":-5000000000})",
                             R"({"start":-1})", R"({"subject":3})"}) {
        RecordingWriter writer;
        json::JsonReader reader(writer);
        EXPECT_THROW(reader.read(json, writer), orv::json::parser::wrong_type) << json;
    }
    RecordingWriter writer;
    json::JsonReader reader(writer);
    EXPECT_THROW(reader.read("{", writer), orv::json::parser::invalid_json);
}

TEST(CalendarJsonReader, FixedIdentifierAndFreshStatePerEvent) {
    tuq::test::LogCapture log;
    vcalendar::VCalendar calendar;
    vcalendar::VCalendarWriter writer(calendar);
    {
        json::JsonReader reader(writer);
        reader.setUri("123", false);
        ASSERT_EQ(0u, reader.read(R"({"uri":"9","location":"Hall","start":100,"end":200,"syncVersion":"s1",)"
                                  R"("recurrence":{"type":"ActiveSync","frequency":"weekly","dayInWeek":2,)"
                                  R"("dayInMonth":3,"exception":[100]}})",
                                  writer));
        EXPECT_EQ(0u, reader.finishWritingVEvent());
        // A changed occurrence brings its own identifier; nothing of the series is carried over.
        ASSERT_EQ(0u, reader.read(R"({"uri":"124","parentUri":"123","recurrenceId":100})", writer));
        EXPECT_EQ(0u, reader.finishWritingVEvent());
        // Without an identifier of its own an event is not finished, and the reader reads nothing more.
        ASSERT_EQ(0u, reader.read(R"({"subject":"orphan"})", writer));
        EXPECT_EQ(1u, reader.finishWritingVEvent());
        EXPECT_EQ(1u, reader.read(R"({"uri":"130"})", writer));
        EXPECT_EQ("s1", reader.syncVersion());
    }
    ASSERT_EQ(3u, calendar.events.size());
    vcalendar::VEvent const& series = calendar.events[0];
    EXPECT_EQ("123", series.uri);
    EXPECT_EQ("Hall", series.location);
    EXPECT_EQ(1u, series.recurrence.exceptionDates.size());
    EXPECT_EQ(std::vector<std::string>{"124"}, series.recurrence.childUris);
    EXPECT_EQ(1u, series.recurrence.childRecurrenceDates.size());
    vcalendar::VEvent const& moved = calendar.events[1];
    EXPECT_EQ("124", moved.uri);
    EXPECT_EQ("123", moved.parentUri);
    EXPECT_EQ("", moved.location);
    EXPECT_FALSE(moved.hasRecurrence);
    EXPECT_TRUE(moved.recurrence.byMonthDay.empty());
    EXPECT_TRUE(moved.recurrence.exceptionDates.empty());
    EXPECT_TRUE(log.contains("::finishWritingVEvent - No URI found."));
    EXPECT_TRUE(log.contains("::parse - VEvent is already started, not parsing."));
}

TEST(CalendarJsonReader, DestructorClosesWhatWasOpened) {
    std::string const calls = readCalls(R"({"uri":"5","subject":"s"})");
    EXPECT_EQ(0u, calls.rfind("BeginVCalendar\nBeginVEvent\nBeginProperty subject\n", 0));
    EXPECT_TRUE(contains(calls,
                         "EndVEvent\nBeginVTimeZone\nBeginProperty timezone\nText GMT\nEndProperty\n"
                         "EndVTimeZone\nTimeZone GMT\nEndVCalendar\n"));
}

}  // namespace
