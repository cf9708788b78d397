// A recurrence rule as the calendar callbacks carry it.
#ifndef TUQ_CALENDAR_DATA_RECURRENCERULE_H
#define TUQ_CALENDAR_DATA_RECURRENCERULE_H

#include "wmgroups/calendar/data/DateTime.h"

#include <cstdint>
#include <deque>

namespace tuq::calendar::data {

enum Frequency : std::uint32_t {
    SECONDLY = 0,
    MINUTELY = 1,
    HOURLY = 2,
    DAILY = 3,
    WEEKLY = 4,
    MONTHLY = 5,
    YEARLY = 6,
    NO_RECURRENCE = 7,
};

struct RecurrenceRule {
    using List = std::deque<std::int16_t>;

    std::uint32_t frequency = NO_RECURRENCE;
    // 0 Sunday.
    std::uint32_t weekStart = 0;
    // 0 for unbounded.
    std::uint32_t count = 0;
    DateTime until = DateTime::Zero;
    std::uint32_t interval = 1;
    List bySecond, byMinute, byHour;
    // Weekday plus 7 times the ordinal within the period.
    List byDay;
    List byMonthDay, byYearDay, byWeekNo, byMonth, bySetPos;
};

}  // namespace tuq::calendar::data

#endif
