// A calendar sink that notes every callback as one line of text.
#ifndef TUQ_TESTS_RECORDINGWRITER_H
#define TUQ_TESTS_RECORDINGWRITER_H

#include "wmgroups/calendar/CalendarWriter.h"

#include <string>
#include <vector>

namespace tuq::test {

class RecordingWriter : public calendar::CalendarWriter {
public:
    std::vector<std::string> calls;

    static std::string list(List const& l) {
        std::string out = "[";
        for (auto v : l) out += std::to_string(v) + ",";
        return out + "]";
    }
    unsigned note(std::string const& line) {
        calls.push_back(line);
        return 0;
    }
    std::string joined() const {
        std::string out;
        for (auto const& c : calls) out += c + "\n";
        return out;
    }

    unsigned BeginVCalendar() override { return note("BeginVCalendar"); }
    unsigned EndVCalendar() override { return note("EndVCalendar"); }
    unsigned BeginVEvent() override { return note("BeginVEvent"); }
    unsigned EndVEvent() override { return note("EndVEvent"); }
    unsigned BeginVAlarm() override { return note("BeginVAlarm"); }
    unsigned EndVAlarm() override { return note("EndVAlarm"); }
    unsigned BeginVTodo() override { return note("BeginVTodo"); }
    unsigned EndVTodo() override { return note("EndVTodo"); }
    unsigned BeginVJournal() override { return note("BeginVJournal"); }
    unsigned EndVJournal() override { return note("EndVJournal"); }
    unsigned BeginVFreeBusy() override { return note("BeginVFreeBusy"); }
    unsigned EndVFreeBusy() override { return note("EndVFreeBusy"); }
    unsigned BeginVTimeZone() override { return note("BeginVTimeZone"); }
    unsigned EndVTimeZone() override { return note("EndVTimeZone"); }
    unsigned BeginStandard() override { return note("BeginStandard"); }
    unsigned EndStandard() override { return note("EndStandard"); }
    unsigned BeginDaylight() override { return note("BeginDaylight"); }
    unsigned EndDaylight() override { return note("EndDaylight"); }
    unsigned BeginProperty(calendar::PropertyId id) override {
        return note(std::string("BeginProperty ") + calendar::propertyName(id));
    }
    unsigned BeginProperty(std::string const& name) override { return note("BeginProperty " + name); }
    unsigned EndProperty() override { return note("EndProperty"); }
    unsigned BeginParameter(calendar::ParameterId id) override {
        return note(std::string("BeginParameter ") + calendar::parameterName(id));
    }
    unsigned BeginParameter(std::string const& name) override { return note("BeginParameter " + name); }
    unsigned EndParameter() override { return note("EndParameter"); }
    unsigned ParameterValue(std::string const& v) override { return note("ParameterValue " + v); }
    unsigned RoleParameterValue(int v) override { return note("Role " + std::to_string(v)); }
    unsigned ParameterNumberValue(int v) override { return note("ParameterNumber " + std::to_string(v)); }
    unsigned BusyStatusPropertyValue(int v) override { return note("BusyStatus " + std::to_string(v)); }
    unsigned IntegerPropertyValue(std::uint32_t v) override { return note("Integer " + std::to_string(v)); }
    unsigned ReservedPropertyValue31(int) override { return note("Reserved31"); }
    unsigned ReservedPropertyValue32(int) override { return note("Reserved32"); }
    unsigned CalAddressPropertyValue(std::string const& v) override { return note("CalAddress " + v); }
    unsigned DurationPropertyValue(calendar::data::Duration const& d) override { return note("Duration " + d.text()); }
    unsigned DatePropertyValue(calendar::data::Date const& d) override { return note("Date " + d.text()); }
    unsigned DateTimePropertyValue(calendar::data::DateTime const& d) override { return note("DateTime " + d.text()); }
    unsigned LocalDateTimePropertyValue(std::uint32_t s, std::string const& z) override {
        return note("LocalDateTime " + std::to_string(s) + " " + z);
    }
    unsigned MethodPropertyValue(int v) override { return note("Method " + std::to_string(v)); }
    unsigned ClassPropertyValue(int v) override { return note("Class " + std::to_string(v)); }
    unsigned PeriodPropertyValue(calendar::data::DateTime const& a, calendar::data::DateTime const& b) override {
        return note("Period " + a.text() + " " + b.text());
    }
    unsigned PeriodPropertyValue(calendar::data::DateTime const& a, calendar::data::Duration const& d) override {
        return note("Period " + a.text() + " " + d.text());
    }
    unsigned ReservedPropertyValue42(int) override { return note("Reserved42"); }
    unsigned StatusPropertyValue(int v) override { return note("Status " + std::to_string(v)); }
    unsigned ReservedPropertyValue44(int) override { return note("Reserved44"); }
    unsigned TextPropertyValue(std::string const& v) override { return note("Text " + v); }
    unsigned ReservedPropertyValue46(int) override { return note("Reserved46"); }
    unsigned UriPropertyValue(std::string const& v) override { return note("Uri " + v); }
    unsigned UtcOffsetPropertyValue(calendar::data::UtcOffset const& o) override {
        return note("UtcOffset " + o.text());
    }
    unsigned BooleanPropertyValue(bool v) override { return note(std::string("Boolean ") + (v ? "true" : "false")); }
    unsigned RRuleFrequency(std::uint32_t v) override { return note("Frequency " + std::to_string(v)); }
    unsigned RRuleUntilValue(calendar::data::DateTime const& d) override { return note("Until " + d.text()); }
    unsigned RRuleUntilValue(calendar::data::Date const& d) override { return note("Until " + d.text()); }
    unsigned RRuleCount(std::uint32_t v) override { return note("Count " + std::to_string(v)); }
    unsigned RRuleInterval(std::uint32_t v) override { return note("Interval " + std::to_string(v)); }
    unsigned RRuleBySecond(List const& l) override { return note("BySecond " + list(l)); }
    unsigned RRuleByMinute(List const& l) override { return note("ByMinute " + list(l)); }
    unsigned RRuleByHour(List const& l) override { return note("ByHour " + list(l)); }
    unsigned RRuleByDay(List const& l) override { return note("ByDay " + list(l)); }
    unsigned RRuleByMonthDay(List const& l) override { return note("ByMonthDay " + list(l)); }
    unsigned RRuleByYearDay(List const& l) override { return note("ByYearDay " + list(l)); }
    unsigned RRuleByWeekNo(List const& l) override { return note("ByWeekNo " + list(l)); }
    unsigned RRuleByMonth(List const& l) override { return note("ByMonth " + list(l)); }
    unsigned RRuleBySetPos(List const& l) override { return note("BySetPos " + list(l)); }
    unsigned RRuleWeekStart(std::uint32_t v) override { return note("WeekStart " + std::to_string(v)); }
    unsigned EndRRule() override { return note("EndRRule"); }
    unsigned TimeZone(std::string const& z) override { return note("TimeZone " + z); }
    unsigned ReservedTextValue(std::string const& v) override { return note("ReservedText " + v); }
};

}  // namespace tuq::test

#endif
