#include "wmgroups/calendar/data/RRuleIterator.h"

#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <cstdlib>

namespace tuq::calendar::data {

namespace {

char const st_tag[] = "TUQ::calendar::data::RRuleIterator";

void addMonths(Date& date, std::uint32_t months) {
    std::uint32_t month = date.month + months % 12;
    std::uint32_t year = date.year + months / 12;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    date.month = static_cast<std::uint8_t>(month);
    date.year = static_cast<std::uint16_t>(std::min<std::uint32_t>(year, 0xFFFF));
}

void nextDay(Date& date) {
    if (++date.day > monthLength(date.year, date.month)) {
        date.day = 1;
        addMonths(date, 1);
    }
}

bool inMask(std::uint32_t mask, unsigned bit) { return bit < 32 && (mask & (1u << bit)); }

}  // namespace

RRuleIterator::RRuleIterator(RecurrenceRule const& rule, DateTime const& start) : m_rule(rule), m_current(start) {
    for (std::int16_t e : rule.byDay) m_weekdayMask |= 1u << (std::abs(e) % 7);
    for (std::int16_t e : rule.byMonthDay) {
        if (std::abs(e) < 32) m_monthDayMask |= 1u << std::abs(e);
    }
    for (std::int16_t e : rule.byMonth) {
        if (std::abs(e) < 32) m_monthMask |= 1u << std::abs(e);
    }
    if (!rule.bySetPos.empty()) {
        m_ordinal = rule.bySetPos.front();
    } else if (!rule.byDay.empty()) {
        m_ordinal = rule.byDay.front() / 7;
    }
}

unsigned RRuleIterator::Next(DateTime& out) {
    out = m_current;
    switch (m_rule.frequency) {
    case DAILY: prv_daily(out.date); break;
    case WEEKLY: prv_weekly(out.date); break;
    case MONTHLY: prv_monthly(out.date); break;
    case YEARLY: prv_yearly(out.date); break;
    default: return 0;
    }
    unsigned i = 0;
    for (; i < st_maxIterations && out.date.month >= 1 && out.date.month <= 12 &&
           out.date.day > monthLength(out.date.year, out.date.month);
         ++i) {
        out.date.day -= monthLength(out.date.year, out.date.month);
        addMonths(out.date, 1);
    }
    if (i == st_maxIterations) ORV_LOG(2) << st_tag << "::Next:.  Loop hit max iterations.";
    m_current = out;
    return 1;
}

void RRuleIterator::prv_daily(Date& date) const {
    if (m_rule.byDay.empty()) {
        date.day += m_rule.interval;
        return;
    }
    for (unsigned i = 0; i < st_maxIterations; ++i) {
        nextDay(date);
        if (inMask(m_weekdayMask, date.weekday())) return;
    }
    ORV_LOG(2) << st_tag << "::NextDailyValue: Loop hit max iterations.";
}

void RRuleIterator::prv_weekly(Date& date) const {
    if (m_rule.byDay.empty()) return;
    for (unsigned i = 0; i < st_maxIterations; ++i) {
        nextDay(date);
        if (date.weekday() == m_rule.weekStart && m_rule.interval > 1) {
            for (std::uint32_t k = 0; k < (m_rule.interval - 1) * 7; ++k) nextDay(date);
        }
        if (inMask(m_weekdayMask, date.weekday())) return;
    }
    ORV_LOG(2) << st_tag << "::NextWeeklyValue: Loop hit max iterations.";
}

std::uint32_t RRuleIterator::prv_monthDayMask(Date const& date) const {
    std::uint32_t mask = m_monthDayMask;
    unsigned const length = monthLength(date.year, date.month);
    if (length == 30 && (mask & (1u << 31))) mask |= 3u << 30;
    if (length == 29 && (mask & (3u << 30))) mask |= 7u << 29;
    if (length == 28 && (mask & (15u << 28))) mask |= 15u << 28;
    return mask;
}

void RRuleIterator::prv_relativeDay(Date& date, char const* failure) const {
    unsigned const wanted = static_cast<unsigned>(std::abs(m_ordinal));
    bool const forwards = m_ordinal > 0;
    unsigned const length = monthLength(date.year, date.month);
    date.day = forwards ? 1 : length;
    unsigned found = 0;
    for (unsigned i = 0; i < st_maxIterations; ++i) {
        if (inMask(m_weekdayMask, date.weekday()) && ++found >= wanted) return;
        if (forwards) {
            nextDay(date);
        } else if (date.day > 1) {
            --date.day;
        } else {
            // Walked out of the month backwards: continue in the month before.
            if (date.month == 1) {
                date.month = 12;
                --date.year;
            } else {
                --date.month;
            }
            date.day = monthLength(date.year, date.month);
        }
    }
    ORV_LOG(2) << st_tag << failure;
}

void RRuleIterator::prv_monthly(Date& date) const {
    if (m_rule.byMonthDay.size() == 1) {
        std::uint32_t const wanted = static_cast<std::uint32_t>(std::abs(m_rule.byMonthDay.front()));
        if (std::min<std::uint32_t>(wanted, monthLength(date.year, date.month)) <= date.day) {
            addMonths(date, m_rule.interval);
        }
        date.day = std::min<std::uint32_t>(wanted, monthLength(date.year, date.month));
        return;
    }
    if (m_rule.byMonthDay.size() > 1) {
        std::uint32_t mask = prv_monthDayMask(date);
        for (unsigned i = 0; i < st_maxIterations; ++i) {
            if (++date.day > monthLength(date.year, date.month)) {
                date.day = 1;
                addMonths(date, m_rule.interval);
                mask = prv_monthDayMask(date);
            }
            if (inMask(mask, date.day)) return;
        }
        ORV_LOG(2) << st_tag << "::NextMonthlyValue:  Loop hit max iterations.";
        return;
    }
    if (m_rule.byDay.empty()) return;
    addMonths(date, m_rule.interval);
    prv_relativeDay(date, "::NextDailyValue: Loop hit max iterations.");
}

bool RRuleIterator::prv_nextMonthOfYear(Date& date) const {
    for (unsigned i = 0; i < st_maxIterations; ++i) {
        if (date.month == 12) {
            date.month = 1;
            date.year = static_cast<std::uint16_t>(date.year + m_rule.interval);
        } else {
            ++date.month;
        }
        if (inMask(m_monthMask, date.month)) return true;
    }
    return false;
}

void RRuleIterator::prv_yearly(Date& date) const {
    ORV_LOG(7) << "NextYearValue: Frequency: YEARLY, indatetime: " << date.text();
    if (m_rule.byMonthDay.size() == 1) {
        std::uint32_t const wanted = static_cast<std::uint32_t>(std::abs(m_rule.byMonthDay.front()));
        if (std::min<std::uint32_t>(wanted, monthLength(date.year, date.month)) <= date.day) {
            prv_nextMonthOfYear(date);
        }
        date.day = std::min<std::uint32_t>(wanted, monthLength(date.year, date.month));
    } else if (m_rule.byMonthDay.size() > 1) {
        std::uint32_t mask = prv_monthDayMask(date);
        unsigned i = 0;
        for (; i < st_maxIterations; ++i) {
            if (++date.day > monthLength(date.year, date.month)) {
                date.day = 1;
                prv_nextMonthOfYear(date);
                mask = prv_monthDayMask(date);
            }
            if (inMask(mask, date.day)) break;
        }
        if (i == st_maxIterations) ORV_LOG(2) << st_tag << "::NextYearValue: Loop hit max iterations.";
    } else if (!m_rule.byDay.empty()) {
        prv_nextMonthOfYear(date);
        prv_relativeDay(date, "NextYearValue: ByDay not empty.  Loop hit max iterations.");
    }
    ORV_LOG(7) << "NextYearValue: Frequency: YEARLY, outdatetime: " << date.text();
}

}  // namespace tuq::calendar::data
