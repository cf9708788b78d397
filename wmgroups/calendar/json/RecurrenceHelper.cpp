#include "wmgroups/calendar/json/RecurrenceHelper.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/data/RRuleIterator.h"
#include "wmgroups/calendar/data/TimeZoneConverter.h"

#include <algorithm>

namespace tuq::calendar::json {

namespace {

char const st_tag[] = "TUQ::calendar::json::RecurrenceHelper";

using data::Date;
using data::DateTime;

struct FrequencyName {
    char const* name;
    std::int32_t frequency;
};
FrequencyName const st_frequencies[] = {
    {"secondly", data::SECONDLY},
    {"minutely", data::MINUTELY},
    {"hourly", data::HOURLY},
    {"daily", data::DAILY},
    {"weekly", data::WEEKLY},
    {"monthly", data::MONTHLY},
    {"monthly-relative", data::MONTHLY},
    {"yearly", data::YEARLY},
    {"yearly-relative", data::YEARLY},
};

char const* const st_weekdays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

std::int64_t seconds(DateTime const& value) {
    std::int64_t s = 0;
    value.toSeconds(s);
    return s;
}

// The date moved by whole days; unchanged when it leaves the calendar's years.
DateTime addSeconds(DateTime const& value, std::int64_t delta) {
    std::int64_t s = 0;
    DateTime out = value;
    if (value.toSeconds(s)) DateTime::fromSeconds(s + delta, value.time.utc != 0, out);
    return out;
}

// The n-th weekday of the month (n 1 to 5, 5 and -1 the last); false for a rule no month has.
bool nthWeekdayOfMonth(unsigned year, unsigned month, int n, int weekday, Date& out) {
    if (weekday < 0 || weekday > 6) {
        ORV_LOG(2) << st_tag << "::prv_getValidEventStart - Weekday is out of range 0..6";
        return false;
    }
    if (month < 1 || month > 12 || n == 0 || n < -1 || n > 5) {
        ORV_LOG(2) << st_tag << "::prv_getValidEventStart - week ordinal or month out of range: " << n << ", " << month;
        return false;
    }
    Date first;
    first.year = static_cast<std::uint16_t>(year);
    first.month = static_cast<std::uint8_t>(month);
    first.day = 1;
    unsigned day = 1 + (static_cast<unsigned>(weekday) + 7 - first.weekday()) % 7;
    unsigned const length = data::monthLength(year, month);
    if (n == -1) n = 5;
    day += 7 * static_cast<unsigned>(n - 1);
    while (day > length) day -= 7;
    out = first;
    out.day = day;
    return true;
}

}  // namespace

std::int32_t RecurrenceHelper::frequencyFromName(std::string const& name) {
    for (auto const& row : st_frequencies) {
        if (name == row.name) return row.frequency;
    }
    return data::NO_RECURRENCE;
}

std::string RecurrenceHelper::frequencyName(std::int32_t frequency, bool relative) {
    switch (frequency) {
    case data::DAILY: return "daily";
    case data::WEEKLY: return "weekly";
    case data::MONTHLY: return relative ? "monthly-relative" : "monthly";
    case data::YEARLY: return relative ? "yearly-relative" : "yearly";
    default: return "";
    }
}

void RecurrenceHelper::setDayInWeek(std::int32_t mask) {
    byDay.clear();
    for (std::int16_t day = 0; day < 7; ++day) {
        if (mask & (1 << day)) byDay.push_back(day);
    }
}

void RecurrenceHelper::resetRule() {
    type = "ActiveSync";
    weekStartSet = false;
    timeZone = "GMT";
}

void RecurrenceHelper::removeExceptions(std::vector<DateTime> const& dates) {
    for (DateTime const& date : dates) {
        auto const found = std::find(exceptionDates.begin(), exceptionDates.end(), date);
        if (found != exceptionDates.end()) exceptionDates.erase(found);
    }
}

data::RecurrenceRule RecurrenceHelper::rule() const {
    data::RecurrenceRule r;
    r.frequency = static_cast<std::uint32_t>(frequency);
    r.weekStart = weekStart;
    r.count = count;
    r.until = until;
    r.interval = interval;
    r.byDay = byDay;
    r.byMonthDay = byMonthDay;
    r.byMonth = byMonth;
    r.bySetPos = bySetPos;
    r.bySecond = bySecond;
    r.byMinute = byMinute;
    r.byHour = byHour;
    r.byYearDay = byYearDay;
    r.byWeekNo = byWeekNo;
    return r;
}

DateTime RecurrenceHelper::prv_toLocal(DateTime const& value) const {
    if (!value.time.utc) return value;
    return data::TimeZoneConverter::instance().convertUTCtoLocalTime(value, timeZone);
}

DateTime RecurrenceHelper::prv_toUtc(DateTime const& value) const {
    if (value.time.utc) return value;
    return data::TimeZoneConverter::instance().convertLocalTimeToUTC(value, timeZone);
}

bool RecurrenceHelper::prv_stepsWithinCalendar() const {
    // Longer steps than the calendar's years hold have no second occurrence; a rule from another
    // member must not keep the iterator stepping day by day through them.
    std::uint32_t const years = data::st_lastYear - data::st_firstYear + 1;
    switch (frequency) {
    case data::DAILY: return interval <= years * 366;
    case data::WEEKLY: return interval <= years * 53;
    case data::MONTHLY: return interval <= years * 12;
    case data::YEARLY: return interval <= years;
    default: return true;
    }
}

std::int64_t RecurrenceHelper::prv_duration() const { return seconds(eventEnd) - seconds(eventStart); }

DateTime RecurrenceHelper::getRelativeEnd(DateTime const& occurrenceStart) const {
    DateTime end = addSeconds(prv_toUtc(occurrenceStart), prv_duration());
    end.time.utc = 1;
    return end;
}

bool RecurrenceHelper::prv_isDateTimeExcluded(DateTime const& value) const {
    DateTime const utc = prv_toUtc(value);
    ORV_LOG(7) << st_tag << "::prv_isDateTimeExcluded checking time1 '" << utc.text() << "'";
    ORV_LOG(7) << st_tag << "::prv_isDateTimeExcluded checking time2 '" << seconds(utc) << "'";
    for (auto const* list : {&exceptionDates, &childRecurrenceDates}) {
        for (DateTime const& date : *list) {
            ORV_LOG(7) << st_tag << "::prv_isDateTimeExcluded comparing to '" << date.text() << "' ...";
            if (date == utc) {
                ORV_LOG(7) << st_tag << "::prv_isDateTimeExcluded - Match! datetime '" << seconds(utc)
                           << "' is excluded.";
                return true;
            }
        }
    }
    ORV_LOG(7) << st_tag << "::prv_isDateTimeExcluded - No match found.";
    return false;
}

DateTime RecurrenceHelper::prv_getValidEventStart(DateTime const& start) const {
    ORV_LOG(6) << st_tag << "::prv_getValidEventStart - original dateTime=" << start.text();
    DateTime local = prv_toLocal(start);
    Date& date = local.date;
    if (frequency == data::WEEKLY) {
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart - Weekly recurrence detected.";
        if (byDay.empty()) {
            ORV_LOG(2) << st_tag << "::prv_getValidEventStart - byDay list is empty.";
            return DateTime::Zero;
        }
        int const w = static_cast<int>(date.weekday());
        int offset = -1;
        for (std::int16_t entry : byDay) {
            if (entry == w) return start;
            if (entry > w) {
                offset = entry - w;
                break;
            }
        }
        std::int64_t days = offset;
        if (offset < 0) days = 7 * std::int64_t(interval) - w + byDay.front();
        std::int64_t localSeconds = 0;
        if (!local.toSeconds(localSeconds) || !DateTime::fromSeconds(localSeconds + days * 86400, false, local)) {
            return DateTime::Zero;
        }
    } else if (frequency == data::MONTHLY && byMonthDay.empty()) {
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart - Relative Monthly recurrence detected.";
        if (bySetPos.empty() || byDay.empty()) {
            ORV_LOG(2) << st_tag << "::prv_getValidEventStart - byDay list or bySetPos list is empty.";
            return DateTime::Zero;
        }
        Date found;
        if (!nthWeekdayOfMonth(date.year, date.month, bySetPos.front(), byDay.front(), found)) return DateTime::Zero;
        if (found < date) {
            unsigned month = date.month + interval % 12;
            unsigned year = date.year + interval / 12;
            if (month > 12) {
                month -= 12;
                ++year;
            }
            if (year > data::st_lastYear || !nthWeekdayOfMonth(year, month, bySetPos.front(), byDay.front(), found)) {
                return DateTime::Zero;
            }
        }
        date = found;
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart monthly rule=" << bySetPos.front() << "/" << byDay.front();
    } else if (frequency == data::MONTHLY) {
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart - Absolute Monthly recurrence detected.";
        std::int16_t const m = byMonthDay.front();
        if (m < 1) {
            ORV_LOG(2) << st_tag << "::prv_getValidEventStart - day of month out of range: " << m;
            return DateTime::Zero;
        }
        if (date.day > static_cast<std::uint32_t>(m)) {
            unsigned month = date.month + interval % 12;
            unsigned year = date.year + interval / 12;
            if (month > 12) {
                month -= 12;
                ++year;
            }
            if (year > data::st_lastYear) return DateTime::Zero;
            date.month = static_cast<std::uint8_t>(month);
            date.year = static_cast<std::uint16_t>(year);
        }
        date.day = std::min<std::uint32_t>(static_cast<std::uint32_t>(m), data::monthLength(date.year, date.month));
    } else if (frequency == data::YEARLY && !byMonthDay.empty()) {
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart - Absolute Yearly recurrence detected.";
        if (byMonth.empty()) {
            ORV_LOG(2) << st_tag << "::prv_getValidEventStart - byMonth list or byMonthDay list is empty.";
            return DateTime::Zero;
        }
        auto const make = [&](unsigned year, Date& out) {
            int const month = byMonth.front(), day = byMonthDay.front();
            if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > data::monthLength(year, month)) {
                ORV_LOG(2) << st_tag << "::prv_getValidEventStart - no such date: " << year << "/" << month << "/"
                           << day;
                return false;
            }
            out.year = static_cast<std::uint16_t>(year);
            out.month = static_cast<std::uint8_t>(month);
            out.day = static_cast<std::uint32_t>(day);
            return true;
        };
        Date found;
        if (!make(date.year, found)) return DateTime::Zero;
        if (found < date && (interval > data::st_lastYear || !make(date.year + interval, found))) return DateTime::Zero;
        date = found;
    } else if (frequency == data::YEARLY) {
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart - Relative Yearly recurrence detected.";
        if (bySetPos.empty() || byMonth.empty() || byDay.empty()) {
            ORV_LOG(2) << st_tag << "::prv_getValidEventStart - bySetPos list or byMonth list or byDay list is empty.";
            return DateTime::Zero;
        }
        Date found;
        unsigned const month = static_cast<unsigned>(std::max<int>(0, byMonth.front()));
        if (!nthWeekdayOfMonth(date.year, month, bySetPos.front(), byDay.front(), found)) return DateTime::Zero;
        if (found < date && (interval > data::st_lastYear ||
                             !nthWeekdayOfMonth(date.year + interval, month, bySetPos.front(), byDay.front(), found)))
            return DateTime::Zero;
        date = found;
        ORV_LOG(5) << st_tag << "::prv_getValidEventStart yearly month rule=" << bySetPos.front() << "/"
                   << byDay.front() << "/" << month;
    } else {
        return start;
    }
    if (date.year > data::st_lastYear) return DateTime::Zero;
    return prv_toUtc(local);
}

bool RecurrenceHelper::prv_getNext(DateTime const& start, DateTime const& searchStart, DateTime& out) const {
    DateTime const localStart = prv_toLocal(start);
    DateTime const localSearch = prv_toLocal(searchStart);
    ORV_LOG(7) << st_tag << "::prv_getNext - eventStart:" << localStart.text()
               << ", dtSearchStart:" << localSearch.text() << ", Next:" << out.text() << ", frequency:" << frequency;
    if (static_cast<int>(localSearch.date.year) - static_cast<int>(localStart.date.year) > 10) {
        ORV_LOG(5) << st_tag << "::prv_getNext - more than 10 years from start date to search from date."
                   << " dtSearchStart:" << localSearch.text() << ", EventStart:" << localStart.text();
        return false;
    }
    if (!prv_stepsWithinCalendar()) {
        ORV_LOG(6) << st_tag << "::prv_getNext - interval " << interval << " leaves the calendar's years.";
        return false;
    }
    bool const limited = !until.isZero();
    std::int64_t const limit = limited ? seconds(prv_toLocal(until)) + prv_duration() : 0;
    data::RecurrenceRule const r = rule();
    data::RRuleIterator iterator(r, localStart);
    std::string previous = localStart.text();
    for (std::uint32_t step = 1;; ++step) {
        if (step >= st_maxSteps) {
            ORV_LOG(2) << st_tag
                       << "::prv_getNext, exited loop with max number of iterations. This is probably a problem.\n"
                       << " eventStart:" << localStart.text() << ", dtSearchStart:" << localSearch.text();
            return false;
        }
        // The event start is the first occurrence: step n yields occurrence n + 1.
        if (count != 0 && step >= count) {
            ORV_LOG(6) << st_tag << "::prv_getNext - there are no more occurrences.";
            return false;
        }
        DateTime next;
        if (iterator.Next(next) == 0) {
            ORV_LOG(2) << st_tag << "::prv_getNext: Next cannot find next date, exiting: " << next.text();
            return false;
        }
        if (next.text() == previous) {
            ORV_LOG(2) << st_tag << "::prv_getNext: in loop, but Next returned the same date as previously, exiting: "
                       << next.text();
            return false;
        }
        previous = next.text();
        std::int64_t nextSeconds = 0;
        if (!next.toSeconds(nextSeconds)) return false;
        if (limited && nextSeconds > limit) {
            ORV_LOG(6) << st_tag << "::prv_getNext, exiting loop, we are past the until date. dtNext=" << next.text()
                       << ", dtUntil=" << until.text();
            return false;
        }
        bool const excluded = prv_isDateTimeExcluded(next);
        bool const early = !(localSearch < next);
        ORV_LOG(7) << st_tag << "::prv_getNext:2 bValidDate:" << true << ", bIsExluded:" << excluded
                   << ", dtNext<=dtSearchStart: " << early << ", dtNext: " << next.text()
                   << ", dtSearchStart: " << localSearch.text() << ", count:" << step;
        if (early || excluded) continue;
        out = next;
        ORV_LOG(7) << st_tag << "::prv_getNext - leaving, count=" << step << ", bValidDate=" << true
                   << ", dtNext=" << next.text();
        return true;
    }
}

bool RecurrenceHelper::getNextWithEnd(DateTime const& searchStart, DateTime& outStart, DateTime& outEnd) const {
    std::int64_t const duration = prv_duration();
    DateTime const validStart = prv_getValidEventStart(eventStart);
    ORV_LOG(5) << st_tag << "::getNextWithEnd - new eventStart=" << validStart.text();
    if (validStart.isZero()) {
        ORV_LOG(2) << st_tag << "::getNextWithEnd - there are no valid occurrences.";
        return false;
    }
    DateTime const localStart = prv_toLocal(validStart);
    DateTime const localEnd = addSeconds(localStart, duration);
    DateTime const localSearch = prv_toLocal(searchStart);
    ORV_LOG(5) << st_tag << "::getNextWithEnd - original searchStart=" << localSearch.text();
    if (localSearch < localEnd && !prv_isDateTimeExcluded(localStart)) {
        outStart = prv_toUtc(localStart);
        outEnd = getRelativeEnd(outStart);
        ORV_LOG(5) << st_tag
                   << "::getNextWithEnd - EventStart is after SearchStart. Using EventStart=" << outStart.text();
        return true;
    }
    DateTime next;
    if (!prv_getNext(localStart, addSeconds(localSearch, -duration), next)) return false;
    outStart = prv_toUtc(next);
    outEnd = getRelativeEnd(outStart);
    ORV_LOG(6) << st_tag << "::getNextWithEnd - dtNext=" << outStart.text() << " dtNextEnd=" << outEnd.text();
    return true;
}

bool RecurrenceHelper::convertOccurrencesToEndDate() {
    ORV_LOG(6) << st_tag << "::ConvertOccurrencesToEndDate start.";
    if (count == 0) return true;
    DateTime const validStart = prv_getValidEventStart(eventStart);
    if (validStart.isZero()) {
        ORV_LOG(2) << st_tag << "::convertOccurrencesToEndDate - there are no valid occurrences.";
        return false;
    }
    ORV_LOG(5) << st_tag << "::ConvertOccurrencesToEndDate - validEventStart=" << validStart.text()
               << ", Occurrences=" << count;
    if (count == 1) {
        until = validStart;
        count = 0;
        return true;
    }
    if (count > st_maxSteps) {
        ORV_LOG(2) << st_tag << "::ConvertOccurrencesToEndDate - Occurrences=" << count << " exceed the limit of "
                   << st_maxSteps << "; keeping the count.";
        return false;
    }
    if (!prv_stepsWithinCalendar()) {
        ORV_LOG(2) << st_tag << "::ConvertOccurrencesToEndDate - Not enough next dates found.";
        return false;
    }
    data::RecurrenceRule const r = rule();
    data::RRuleIterator iterator(r, prv_toLocal(validStart));
    DateTime last = prv_toLocal(validStart);
    for (std::uint32_t n = 1; n < count; ++n) {
        DateTime next;
        // A rule the iterator cannot step, or one that stands still, has no more occurrences.
        if (iterator.Next(next) == 0 || next == last || next.date.year > data::st_lastYear) {
            ORV_LOG(2) << st_tag << "::ConvertOccurrencesToEndDate - Not enough next dates found.";
            return false;
        }
        last = next;
    }
    last.time.hour = 23;
    last.time.minute = 59;
    last.time.second = 59;
    last.time.utc = 0;
    until = prv_toUtc(last);
    ORV_LOG(5) << st_tag << "::ConvertOccurrencesToEndDate - Setting until date to " << until.text();
    count = 0;
    return true;
}

void RecurrenceHelper::writeJson(orv::json::Object& parent) const {
    orv::json::Object out = parent.beginObject("recurrence");
    auto const number = [&out](char const* key, DateTime const& value) {
        std::int64_t s = 0;
        if (value.toSeconds(s))
            out.add(key, s);
        else
            out.addNull(key);
    };
    out.addString("type", type);
    out.addString("frequency", frequencyName(frequency, !bySetPos.empty()));
    if (!until.isZero()) {
        ORV_LOG(7) << st_tag << "::writeJson "
                   << "b_dtUntil: " << until.text() << " - timeZone: " << timeZone;
        ORV_LOG(7) << st_tag << "::writeJson until utcTime: " << seconds(until);
        number("until", until);
    }
    if (interval != 0) out.add("interval", interval);
    if (count != 0) out.add("numOccurrences", count);
    if (!byDay.empty()) {
        std::int32_t mask = 0;
        for (std::int16_t entry : byDay) {
            if (entry >= 0 && entry <= 6) mask |= 1 << entry;
        }
        out.add("dayInWeek", mask);
    }
    if (!byMonthDay.empty()) out.add("dayInMonth", static_cast<int>(byMonthDay.front()));
    if (!bySetPos.empty()) out.add("weekInMonth", static_cast<int>(bySetPos.front()));
    if (!byMonth.empty()) out.add("monthInYear", static_cast<int>(byMonth.front()));
    if (weekStartSet) out.addString("weekStart", weekStart <= 6 ? st_weekdays[weekStart] : "invalid_weekday");
    if (!exceptionDates.empty() || !childRecurrenceDates.empty()) {
        orv::json::Array array = out.beginArray("exception");
        for (auto const* list : {&exceptionDates, &childRecurrenceDates}) {
            for (DateTime const& date : *list) {
                std::int64_t s = 0;
                if (date.toSeconds(s))
                    array.add(s);
                else
                    array.addNull();
            }
        }
    }
    if (!childUris.empty()) {
        orv::json::Array array = out.beginArray("childUris");
        for (std::string const& uri : childUris) array.addString(uri);
    }
}

}  // namespace tuq::calendar::json
