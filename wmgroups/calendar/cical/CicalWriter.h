// Writes the calendar callbacks as a CICAL record: events with their reminders and recurrence,
// time zones only as the rules that turn local times into UTC seconds.
#ifndef TUQ_CALENDAR_CICAL_CICALWRITER_H
#define TUQ_CALENDAR_CICAL_CICALWRITER_H

#include "wmgroups/calendar/CalendarWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace tuq::calendar::cical {

class CicalWriter : public CalendarWriter {
public:
    // Appends to output. With unicode set, texts with a byte of 0x80 or above carry the text flag.
    CicalWriter(std::string& output, bool unicode, std::size_t defaultLocationLimit = 0);
    ~CicalWriter() override;

    unsigned BeginVCalendar() override;
    unsigned EndVCalendar() override;
    unsigned BeginVEvent() override;
    unsigned EndVEvent() override;
    unsigned BeginVAlarm() override;
    unsigned EndVAlarm() override;
    unsigned BeginVTodo() override;
    unsigned EndVTodo() override;
    unsigned BeginVJournal() override;
    unsigned EndVJournal() override;
    unsigned BeginVFreeBusy() override;
    unsigned EndVFreeBusy() override;
    unsigned BeginVTimeZone() override;
    unsigned EndVTimeZone() override;
    unsigned BeginStandard() override;
    unsigned EndStandard() override;
    unsigned BeginDaylight() override;
    unsigned EndDaylight() override;
    unsigned BeginProperty(PropertyId id) override;
    unsigned BeginProperty(std::string const& extensionName) override;
    unsigned EndProperty() override;
    unsigned BeginParameter(ParameterId id) override;
    unsigned BeginParameter(std::string const& extensionName) override;
    unsigned EndParameter() override;
    unsigned ParameterValue(std::string const& value) override;
    unsigned RoleParameterValue(int role) override;
    unsigned ParameterNumberValue(int value) override;
    unsigned BusyStatusPropertyValue(int status) override;
    unsigned IntegerPropertyValue(std::uint32_t value) override;
    unsigned ReservedPropertyValue31(int value) override;
    unsigned ReservedPropertyValue32(int value) override;
    unsigned CalAddressPropertyValue(std::string const& address) override;
    unsigned DurationPropertyValue(data::Duration const& duration) override;
    unsigned DatePropertyValue(data::Date const& date) override;
    unsigned DateTimePropertyValue(data::DateTime const& dateTime) override;
    unsigned LocalDateTimePropertyValue(std::uint32_t utcSeconds, std::string const& zone) override;
    unsigned MethodPropertyValue(int method) override;
    unsigned ClassPropertyValue(int value) override;
    unsigned PeriodPropertyValue(data::DateTime const& start, data::DateTime const& end) override;
    unsigned PeriodPropertyValue(data::DateTime const& start, data::Duration const& duration) override;
    unsigned ReservedPropertyValue42(int value) override;
    unsigned StatusPropertyValue(int status) override;
    unsigned ReservedPropertyValue44(int value) override;
    unsigned TextPropertyValue(std::string const& text) override;
    unsigned ReservedPropertyValue46(int value) override;
    unsigned UriPropertyValue(std::string const& uri) override;
    unsigned UtcOffsetPropertyValue(data::UtcOffset const& offset) override;
    unsigned BooleanPropertyValue(bool value) override;
    unsigned RRuleFrequency(std::uint32_t frequency) override;
    unsigned RRuleUntilValue(data::DateTime const& until) override;
    unsigned RRuleUntilValue(data::Date const& until) override;
    unsigned RRuleCount(std::uint32_t count) override;
    unsigned RRuleInterval(std::uint32_t interval) override;
    unsigned RRuleBySecond(List const& list) override;
    unsigned RRuleByMinute(List const& list) override;
    unsigned RRuleByHour(List const& list) override;
    unsigned RRuleByDay(List const& list) override;
    unsigned RRuleByMonthDay(List const& list) override;
    unsigned RRuleByYearDay(List const& list) override;
    unsigned RRuleByWeekNo(List const& list) override;
    unsigned RRuleByMonth(List const& list) override;
    unsigned RRuleBySetPos(List const& list) override;
    unsigned RRuleWeekStart(std::uint32_t weekday) override;
    unsigned EndRRule() override;
    unsigned TimeZone(std::string const& zone) override;
    unsigned ReservedTextValue(std::string const& text) override;

    struct State;

private:
    std::string& m_output;
    std::unique_ptr<State> m_state;
};

}  // namespace tuq::calendar::cical

#endif
