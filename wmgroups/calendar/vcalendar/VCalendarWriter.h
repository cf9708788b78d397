// Fills a VCalendar from any calendar source: each value goes where the open property's name says.
#ifndef TUQ_CALENDAR_VCALENDAR_VCALENDARWRITER_H
#define TUQ_CALENDAR_VCALENDAR_VCALENDARWRITER_H

#include "wmgroups/calendar/CalendarWriter.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"

#include <string>

namespace tuq::calendar::vcalendar {

class VCalendarWriter : public CalendarWriter {
public:
    explicit VCalendarWriter(VCalendar& calendar);

    unsigned BeginVCalendar() override;
    unsigned EndVCalendar() override;
    unsigned BeginVEvent() override;
    unsigned EndVEvent() override;
    unsigned BeginVAlarm() override { return 0; }
    unsigned EndVAlarm() override { return 0; }
    unsigned BeginVTodo() override { return 0; }
    unsigned EndVTodo() override { return 0; }
    unsigned BeginVJournal() override { return 0; }
    unsigned EndVJournal() override { return 0; }
    unsigned BeginVFreeBusy() override { return 0; }
    unsigned EndVFreeBusy() override { return 0; }
    unsigned BeginVTimeZone() override { return 0; }
    unsigned EndVTimeZone() override { return 0; }
    unsigned BeginStandard() override { return 0; }
    unsigned EndStandard() override { return 0; }
    unsigned BeginDaylight() override { return 0; }
    unsigned EndDaylight() override { return 0; }
    unsigned BeginProperty(PropertyId id) override;
    unsigned BeginProperty(std::string const& extensionName) override;
    unsigned EndProperty() override;
    unsigned BeginParameter(ParameterId id) override;
    unsigned BeginParameter(std::string const& extensionName) override;
    unsigned EndParameter() override;
    unsigned ParameterValue(std::string const& value) override;
    unsigned RoleParameterValue(int) override { return 0; }
    unsigned ParameterNumberValue(int) override { return 0; }
    unsigned BusyStatusPropertyValue(int status) override;
    unsigned IntegerPropertyValue(std::uint32_t value) override;
    unsigned ReservedPropertyValue31(int) override { return 0; }
    unsigned ReservedPropertyValue32(int) override { return 0; }
    unsigned CalAddressPropertyValue(std::string const&) override;
    unsigned DurationPropertyValue(data::Duration const& duration) override;
    unsigned DatePropertyValue(data::Date const& date) override;
    unsigned DateTimePropertyValue(data::DateTime const& dateTime) override;
    unsigned LocalDateTimePropertyValue(std::uint32_t utcSeconds, std::string const& zone) override;
    unsigned MethodPropertyValue(int method) override;
    unsigned ClassPropertyValue(int value) override;
    unsigned PeriodPropertyValue(data::DateTime const&, data::DateTime const&) override;
    unsigned PeriodPropertyValue(data::DateTime const&, data::Duration const&) override;
    unsigned ReservedPropertyValue42(int) override { return 0; }
    unsigned StatusPropertyValue(int) override;
    unsigned ReservedPropertyValue44(int) override { return 0; }
    unsigned TextPropertyValue(std::string const& text) override;
    unsigned ReservedPropertyValue46(int) override { return 0; }
    unsigned UriPropertyValue(std::string const& uri) override;
    unsigned UtcOffsetPropertyValue(data::UtcOffset const&) override;
    unsigned BooleanPropertyValue(bool value) override;
    unsigned RRuleFrequency(std::uint32_t frequency) override;
    unsigned RRuleUntilValue(data::DateTime const& until) override;
    unsigned RRuleUntilValue(data::Date const& until) override;
    unsigned RRuleCount(std::uint32_t count) override;
    unsigned RRuleInterval(std::uint32_t interval) override;
    unsigned RRuleBySecond(List const&) override;
    unsigned RRuleByMinute(List const&) override;
    unsigned RRuleByHour(List const&) override;
    unsigned RRuleByDay(List const& list) override;
    unsigned RRuleByMonthDay(List const& list) override;
    unsigned RRuleByYearDay(List const&) override;
    unsigned RRuleByWeekNo(List const&) override;
    unsigned RRuleByMonth(List const& list) override;
    unsigned RRuleBySetPos(List const& list) override;
    unsigned RRuleWeekStart(std::uint32_t weekday) override;
    unsigned EndRRule() override;
    unsigned TimeZone(std::string const& zone) override;
    unsigned ReservedTextValue(std::string const&) override { return 0; }

private:
    // The open event, or nothing between events (values are refused there).
    VEvent* prv_event();
    unsigned prv_dateTime(data::DateTime const& value, bool exceptionDate);

    VCalendar& m_calendar;
    std::string m_property;
    std::string m_parameter;
    bool m_eventOpen = false;
    // The open event's start came as a UTC time, naming no zone.
    bool m_startWithoutZone = false;
};

}  // namespace tuq::calendar::vcalendar

#endif
