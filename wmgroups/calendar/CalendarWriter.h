// The sink of every calendar conversion: components and properties as a stream of callbacks.
// Each returns 0 when accepted and 1 when refused.
#ifndef TUQ_CALENDAR_CALENDARWRITER_H
#define TUQ_CALENDAR_CALENDARWRITER_H

#include "wmgroups/calendar/data/DateTime.h"
#include "wmgroups/calendar/data/RecurrenceRule.h"
#include "wmgroups/calendar/ids.h"

#include <cstdint>
#include <string>

namespace tuq::calendar {

class CalendarWriter {
public:
    using List = data::RecurrenceRule::List;

    CalendarWriter() = default;
    virtual ~CalendarWriter() = default;
    CalendarWriter(CalendarWriter const&) = delete;
    CalendarWriter& operator=(CalendarWriter const&) = delete;

    virtual unsigned BeginVCalendar() = 0;
    virtual unsigned EndVCalendar() = 0;
    virtual unsigned BeginVEvent() = 0;
    virtual unsigned EndVEvent() = 0;
    virtual unsigned BeginVAlarm() = 0;
    virtual unsigned EndVAlarm() = 0;
    virtual unsigned BeginVTodo() = 0;
    virtual unsigned EndVTodo() = 0;
    virtual unsigned BeginVJournal() = 0;
    virtual unsigned EndVJournal() = 0;
    virtual unsigned BeginVFreeBusy() = 0;
    virtual unsigned EndVFreeBusy() = 0;
    virtual unsigned BeginVTimeZone() = 0;
    virtual unsigned EndVTimeZone() = 0;
    virtual unsigned BeginStandard() = 0;
    virtual unsigned EndStandard() = 0;
    virtual unsigned BeginDaylight() = 0;
    virtual unsigned EndDaylight() = 0;
    virtual unsigned BeginProperty(PropertyId id) = 0;
    virtual unsigned BeginProperty(std::string const& extensionName) = 0;
    virtual unsigned EndProperty() = 0;
    virtual unsigned BeginParameter(ParameterId id) = 0;
    virtual unsigned BeginParameter(std::string const& extensionName) = 0;
    virtual unsigned EndParameter() = 0;
    virtual unsigned ParameterValue(std::string const& value) = 0;
    virtual unsigned RoleParameterValue(int role) = 0;
    virtual unsigned ParameterNumberValue(int value) = 0;
    virtual unsigned BusyStatusPropertyValue(int status) = 0;
    virtual unsigned IntegerPropertyValue(std::uint32_t value) = 0;
    virtual unsigned ReservedPropertyValue31(int value) = 0;
    virtual unsigned ReservedPropertyValue32(int value) = 0;
    virtual unsigned CalAddressPropertyValue(std::string const& address) = 0;
    virtual unsigned DurationPropertyValue(data::Duration const& duration) = 0;
    virtual unsigned DatePropertyValue(data::Date const& date) = 0;
    virtual unsigned DateTimePropertyValue(data::DateTime const& dateTime) = 0;
    virtual unsigned LocalDateTimePropertyValue(std::uint32_t utcSeconds, std::string const& zone) = 0;
    virtual unsigned MethodPropertyValue(int method) = 0;
    virtual unsigned ClassPropertyValue(int value) = 0;
    virtual unsigned PeriodPropertyValue(data::DateTime const& start, data::DateTime const& end) = 0;
    virtual unsigned PeriodPropertyValue(data::DateTime const& start, data::Duration const& duration) = 0;
    virtual unsigned ReservedPropertyValue42(int value) = 0;
    virtual unsigned StatusPropertyValue(int status) = 0;
    virtual unsigned ReservedPropertyValue44(int value) = 0;
    virtual unsigned TextPropertyValue(std::string const& text) = 0;
    virtual unsigned ReservedPropertyValue46(int value) = 0;
    virtual unsigned UriPropertyValue(std::string const& uri) = 0;
    virtual unsigned UtcOffsetPropertyValue(data::UtcOffset const& offset) = 0;
    virtual unsigned BooleanPropertyValue(bool value) = 0;
    virtual unsigned RRuleFrequency(std::uint32_t frequency) = 0;
    virtual unsigned RRuleUntilValue(data::DateTime const& until) = 0;
    virtual unsigned RRuleUntilValue(data::Date const& until) = 0;
    virtual unsigned RRuleCount(std::uint32_t count) = 0;
    virtual unsigned RRuleInterval(std::uint32_t interval) = 0;
    virtual unsigned RRuleBySecond(List const& list) = 0;
    virtual unsigned RRuleByMinute(List const& list) = 0;
    virtual unsigned RRuleByHour(List const& list) = 0;
    virtual unsigned RRuleByDay(List const& list) = 0;
    virtual unsigned RRuleByMonthDay(List const& list) = 0;
    virtual unsigned RRuleByYearDay(List const& list) = 0;
    virtual unsigned RRuleByWeekNo(List const& list) = 0;
    virtual unsigned RRuleByMonth(List const& list) = 0;
    virtual unsigned RRuleBySetPos(List const& list) = 0;
    virtual unsigned RRuleWeekStart(std::uint32_t weekday) = 0;
    virtual unsigned EndRRule() = 0;
    virtual unsigned TimeZone(std::string const& zone) = 0;
    virtual unsigned ReservedTextValue(std::string const& text) = 0;
};

// A source: walks its text and drives the writer; 0 on success.
class CalendarReader {
public:
    CalendarReader() = default;
    virtual ~CalendarReader() = default;
    CalendarReader(CalendarReader const&) = delete;
    CalendarReader& operator=(CalendarReader const&) = delete;

    virtual unsigned read(std::string const& source, CalendarWriter& writer) = 0;
};

}  // namespace tuq::calendar

#endif
