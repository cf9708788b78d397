// Steps from one occurrence of a rule to the next, for the rule forms the group calendar makes.
// Every search is bounded; count and until are the callers' to check.
#ifndef TUQ_CALENDAR_DATA_RRULEITERATOR_H
#define TUQ_CALENDAR_DATA_RRULEITERATOR_H

#include "wmgroups/calendar/data/RecurrenceRule.h"

namespace tuq::calendar::data {

class RRuleIterator {
public:
    static constexpr unsigned st_maxIterations = 400;

    // The rule must outlive the iterator.
    RRuleIterator(RecurrenceRule const& rule, DateTime const& start);

    // 1 with out at the next occurrence; 0 with out at the current date for sub-daily or no recurrence.
    unsigned Next(DateTime& out);

private:
    void prv_daily(Date& date) const;
    void prv_weekly(Date& date) const;
    void prv_monthly(Date& date) const;
    void prv_yearly(Date& date) const;
    // The month's days selected by the month-day mask, short months taking the last day.
    std::uint32_t prv_monthDayMask(Date const& date) const;
    void prv_relativeDay(Date& date, char const* failure) const;
    bool prv_nextMonthOfYear(Date& date) const;

    RecurrenceRule const& m_rule;
    DateTime m_current;
    std::uint32_t m_weekdayMask = 0;
    std::uint32_t m_monthDayMask = 0;
    std::uint32_t m_monthMask = 0;
    int m_ordinal = 0;
};

}  // namespace tuq::calendar::data

#endif
