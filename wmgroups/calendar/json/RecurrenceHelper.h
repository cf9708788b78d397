// The recurrence of one event: its rule, cancelled and replaced occurrences, and the zone the rule
// is evaluated in. Answers when the next occurrence starts and ends, and writes the calendar JSON's
// "recurrence" member.
#ifndef TUQ_CALENDAR_JSON_RECURRENCEHELPER_H
#define TUQ_CALENDAR_JSON_RECURRENCEHELPER_H

#include "wmgroups/calendar/data/DateTime.h"
#include "wmgroups/calendar/data/RecurrenceRule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}

namespace tuq::calendar::json {

class RecurrenceHelper {
public:
    using DateTime = data::DateTime;
    using List = data::RecurrenceRule::List;

    // The frequency of a name ("monthly-relative" is MONTHLY); 7 for any other name.
    static std::int32_t frequencyFromName(std::string const& name);
    // The written name: "monthly-relative" / "yearly-relative" with a week ordinal; "" for others.
    static std::string frequencyName(std::int32_t frequency, bool relative);

    void setFrequency(std::string const& name) { frequency = frequencyFromName(name); }
    // Bit 0 Sunday: byDay becomes the weekdays set, ascending.
    void setDayInWeek(std::int32_t mask);
    // Appended as signed 8-bit values; outside -128 to 127 they become 0.
    void setDayInMonth(std::int64_t value) { byMonthDay.push_back(prv_small(value)); }
    void setWeekInMonth(std::int64_t value) { bySetPos.push_back(prv_small(value)); }
    void setMonthInYear(std::int64_t value) { byMonth.push_back(prv_small(value)); }
    // Type, week start and zone back to their defaults; the rest stays.
    void resetRule();
    // Each given date removes the first equal exception date.
    void removeExceptions(std::vector<DateTime> const& dates);

    // The first occurrence, not excluded, that has not ended at searchStart; outStart and outEnd UTC.
    bool getNextWithEnd(DateTime const& searchStart, DateTime& outStart, DateTime& outEnd) const;
    // Replaces a count by the end date it amounts to (the last occurrence's day at 23:59:59 local).
    // A count above st_maxSteps is refused: rules come from other members.
    bool convertOccurrencesToEndDate();
    // The occurrence's start plus the event's duration, UTC.
    DateTime getRelativeEnd(DateTime const& occurrenceStart) const;
    // The member "recurrence" of the parent.
    void writeJson(orv::json::Object& parent) const;

    // The most iterator steps one question about an event may take: ten years of a daily series.
    static constexpr std::uint32_t st_maxSteps = 3653;

    // The rule as the iterator takes it.
    data::RecurrenceRule rule() const;

    DateTime eventStart = DateTime::Zero;
    DateTime eventEnd = DateTime::Zero;
    std::int32_t frequency = data::NO_RECURRENCE;
    std::uint32_t weekStart = 0;
    bool weekStartSet = false;
    std::uint32_t count = 0;
    DateTime until = DateTime::Zero;
    std::uint32_t interval = 1;
    List byDay, byMonthDay, byMonth, bySetPos;
    List bySecond, byMinute, byHour, byYearDay, byWeekNo;
    std::string type = "ActiveSync";
    std::string timeZone = "GMT";
    std::vector<DateTime> exceptionDates;
    std::vector<DateTime> childRecurrenceDates;
    std::vector<std::string> childUris;

private:
    static std::int16_t prv_small(std::int64_t value) {
        return value < -128 || value > 127 ? std::int16_t(0) : static_cast<std::int16_t>(value);
    }
    DateTime prv_toLocal(DateTime const& value) const;
    DateTime prv_toUtc(DateTime const& value) const;
    std::int64_t prv_duration() const;
    bool prv_stepsWithinCalendar() const;
    DateTime prv_getValidEventStart(DateTime const& start) const;
    bool prv_getNext(DateTime const& start, DateTime const& searchStart, DateTime& out) const;
    bool prv_isDateTimeExcluded(DateTime const& value) const;
};

}  // namespace tuq::calendar::json

#endif
