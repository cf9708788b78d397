#include "wmgroups/calendar/vcalendar/VCalendar.h"
#include "wmgroups/calendar/vcalendar/VCalendarReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"
#include "wmgroups/tests/RecordingWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace tuq::calendar;
using tuq::test::RecordingWriter;
using vcalendar::VCalendar;
using vcalendar::VCalendarReader;

// A sink that refuses one callback by its recorded line.
class RefusingWriter : public RecordingWriter {
public:
    explicit RefusingWriter(std::string refused) : m_refused(std::move(refused)) {}
    unsigned TextPropertyValue(std::string const& v) override {
        RecordingWriter::TextPropertyValue(v);
        return v == m_refused ? 1 : 0;
    }

private:
    std::string m_refused;
};

void text(vcalendar::VCalendarWriter& writer, PropertyId id, std::string const& value) {
    writer.BeginProperty(id);
    writer.TextPropertyValue(value);
    writer.EndProperty();
}

TEST(VCalendarWriter, ConferenceTextsAndIdentifiers) {
    VCalendar calendar;
    vcalendar::VCalendarWriter writer(calendar);
    EXPECT_EQ(1u, writer.BeginProperty(PROPERTY_SUMMARY));
    EXPECT_EQ(1u, writer.TextPropertyValue("before any event"));
    writer.BeginVCalendar();
    writer.BeginVEvent();
    text(writer, PROPERTY_LOCATION, "CCM:1234x99 CCP:5678 Room 4");
    text(writer, PROPERTY_DESCRIPTION, "CCM:1x2\nAgenda");
    writer.BeginProperty(PROPERTY_UID);
    writer.IntegerPropertyValue(255);
    writer.BeginProperty(PROPERTY_RELATEDTO);
    writer.IntegerPropertyValue(4000000000u);
    EXPECT_EQ(1u, writer.RRuleByMonthDay({}));
    writer.EndVEvent();
    writer.BeginVEvent();
    text(writer, PROPERTY_LOCATION, "Plain x place");
    writer.BeginProperty(PROPERTY_UID);
    writer.IntegerPropertyValue(256);
    writer.EndVEvent();
    writer.EndVCalendar();
    ASSERT_EQ(2u, calendar.events.size());
    vcalendar::VEvent const& e = calendar.events[0];
    EXPECT_EQ("Room 4", e.location);
    EXPECT_EQ("Agenda", e.notes);
    EXPECT_EQ("1234", e.conference.moderatorPhone);
    EXPECT_EQ("99", e.conference.moderatorAccessCode);
    EXPECT_EQ("5678", e.conference.participantPhone);
    EXPECT_EQ("", e.conference.participantAccessCode);
    EXPECT_EQ("255", e.uri);
    EXPECT_EQ("4000000000", e.parentUri);
    EXPECT_EQ(std::vector<std::string>{"256"}, e.recurrence.childUris);
    EXPECT_EQ("Plain x place", calendar.events[1].location);
}

TEST(VCalendarReader, ReplaysIdentifiersInDecimal) {
    VCalendar calendar;
    calendar.events.resize(2);
    calendar.events[0].uri = "255";
    calendar.events[0].parentUri = "4000000000";
    calendar.events[1].uri = "zz";
    RecordingWriter writer;
    EXPECT_EQ(VCalendarReader::Result::Written, VCalendarReader(writer, calendar).write());
    std::string const calls = writer.joined();
    EXPECT_NE(std::string::npos, calls.find("BeginVEvent\nBeginProperty uri\nInteger 255\n"));
    EXPECT_NE(std::string::npos, calls.find("BeginProperty parentUri\nInteger 4000000000\n"));
    EXPECT_NE(std::string::npos, calls.find("BeginVEvent\nBeginProperty uri\nInteger 0\n"));
    EXPECT_EQ("EndVEvent\nEndVCalendar\n", calls.substr(calls.size() - 23));
}

TEST(VCalendarReader, EmptyWrittenAndRefusedAreTold) {
    RecordingWriter none;
    VCalendar empty;
    EXPECT_EQ(VCalendarReader::Result::NoEvents, VCalendarReader(none, empty).write());
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ("", empty.getAsJson());

    VCalendar calendar;
    calendar.events.resize(1);
    calendar.events[0].uri = "7";
    calendar.events[0].subject = "refuse me";
    calendar.events[0].location = "after";
    RefusingWriter refusing("refuse me");
    EXPECT_EQ(VCalendarReader::Result::Refused, VCalendarReader(refusing, calendar).write());
    // Writing stops at the refusal.
    EXPECT_EQ("Text refuse me", refusing.calls.back());
}

TEST(VCalendar, JsonOfCodesOutsideTheTables) {
    VCalendar calendar;
    calendar.setTimeZoneId("Asia/Tokyo");
    EXPECT_EQ("Asia/Tokyo", calendar.timeZoneId);
    calendar.events.resize(1);
    vcalendar::VEvent& e = calendar.events[0];
    e.uri = "3";
    e.sensitivity = 9;
    e.freeBusyStatus = 7;
    e.hasReminder = true;
    e.reminder = data::Duration::fromSeconds(-60);
    e.conference.participantPhone = "5";
    e.parentUri = "2";
    calendar.setTimeZoneId("Europe/London");
    EXPECT_EQ("Europe/London", e.recurrence.timeZone);
    EXPECT_EQ(R"({"BeginVCalendar":{"BeginVEvent":{"uri":"3","freeBusyStatus":"Busy","start":0,"end":0,)"
              R"("subject":"","location":"","notes":"","conference":{"participantPhone":"5"},"allDayEvent":false,)"
              R"("reminder":-1,"sensitivity":"private","parentUri":"2","recurrenceId":0,"timezone":"Europe/London",)"
              R"("syncVersion":""}}})",
              calendar.getAsJson());
}

}  // namespace
