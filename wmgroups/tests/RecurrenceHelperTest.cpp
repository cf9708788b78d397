// The next occurrence of a series and the end date of a counted series, against python-dateutil's
// rruleset of the same rule in the same zone.
#include "wmgroups/calendar/json/RecurrenceHelper.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/Tools.h"

#include "runtime/json/Object.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using tuq::calendar::data::DateTime;
using tuq::calendar::json::RecurrenceHelper;

DateTime utc(std::int64_t seconds) {
    DateTime out;
    DateTime::fromSeconds(seconds, true, out);
    return out;
}

std::int64_t seconds(DateTime const& value) {
    std::int64_t s = 0;
    value.toSeconds(s);
    return s;
}

struct Series {
    char const* name;
    char const* zone;
    std::int64_t start;
    std::int64_t duration;
    char const* frequency;
    std::uint32_t interval;
    int dayInWeek, dayInMonth, weekInMonth, monthInYear;
    std::uint32_t count;
    std::int64_t until;
    std::vector<std::int64_t> exceptions;
    // Offsets from the start.
    std::vector<std::int64_t> searches;
};

std::int64_t const D = 86400;

std::vector<Series> const st_series = {
    {"daily, five counted, one cancelled, over the change to summer time",
     "America/New_York",
     1772719200,
     3600,
     "daily",
     1,
     0,
     0,
     0,
     0,
     5,
     0,
     {1772892000},
     {-100, 1800, 3600, D + 1800, 2 * D - 1, 3 * D + 3599, 4 * D + 3600}},
    {"every other week Monday and Friday, from a Thursday, until a date",
     "Europe/Helsinki",
     1772726400,
     5400,
     "weekly",
     2,
     34,
     0,
     0,
     0,
     0,
     1780261199,
     {},
     {-D, 0, 2 * D, 11 * D + 100, 30 * D, 60 * D, 88 * D, 120 * D}},
    {"second Tuesday of every month",
     "Asia/Tokyo",
     1768006800,
     5400,
     "monthly-relative",
     1,
     4,
     0,
     2,
     0,
     0,
     0,
     {},
     {-5 * D, 3 * D + 1000, 40 * D, 170 * D, 700 * D}},
    {"15th of every other month",
     "Europe/London",
     1771574400,
     7200,
     "monthly",
     2,
     0,
     15,
     0,
     0,
     0,
     0,
     {},
     {0, 60 * D, 120 * D, 400 * D}},
    {"15 March every year",
     "Australia/Sydney",
     1771533000,
     3600,
     "yearly",
     1,
     0,
     15,
     0,
     3,
     0,
     0,
     {},
     {0, 30 * D, 365 * D, 3000 * D, 4400 * D}},
    {"last Friday of November",
     "America/New_York",
     1767657600,
     10800,
     "yearly-relative",
     1,
     32,
     0,
     -1,
     11,
     0,
     0,
     {},
     {0, 330 * D, 400 * D, 1000 * D}},
    {"every third day until a date, two cancelled",
     "Europe/London",
     1773986400,
     1800,
     "daily",
     3,
     0,
     0,
     0,
     0,
     0,
     1776725999,
     {1774760400, 1773986400 + 3 * D},
     {-1, 1, 5 * D, 9 * D, 20 * D, 40 * D}},
    {"no recurrence", "Europe/London", 1773986400, 3600, "", 1, 0, 0, 0, 0, 0, 0, {}, {-1, 1800, 3600}},
};

RecurrenceHelper helper(Series const& s) {
    RecurrenceHelper r;
    r.timeZone = s.zone;
    r.eventStart = utc(s.start);
    r.eventEnd = utc(s.start + s.duration);
    r.setFrequency(s.frequency);
    r.interval = s.interval;
    if (s.dayInWeek) r.setDayInWeek(s.dayInWeek);
    if (s.dayInMonth) r.setDayInMonth(s.dayInMonth);
    if (s.weekInMonth) r.setWeekInMonth(s.weekInMonth);
    if (s.monthInYear) r.setMonthInYear(s.monthInYear);
    r.count = s.count;
    if (s.until) r.until = utc(s.until);
    for (std::int64_t e : s.exceptions) r.exceptionDates.push_back(utc(e));
    return r;
}

// The cases as Python literals: the rule's set, then one answer per search.
std::string const st_oracle = R"(
from datetime import datetime, timedelta
from dateutil.rrule import rrule, rruleset, DAILY, WEEKLY, MONTHLY, YEARLY, SU, MO, TU, WE, TH, FR, SA
from dateutil.tz import gettz
FREQ = {'daily': DAILY, 'weekly': WEEKLY, 'monthly': MONTHLY, 'monthly-relative': MONTHLY, 'yearly': YEARLY,
        'yearly-relative': YEARLY}
DAYS = [SU, MO, TU, WE, TH, FR, SA]
def rules(c):
    tz = gettz(c['zone'])
    start = datetime.fromtimestamp(c['start'], tz)
    kw = dict(dtstart=start, interval=c['interval'], wkst=SU)
    if c['frequency'] not in FREQ:
        kw['count'] = 1
    days = [DAYS[d] for d in range(7) if c['dayInWeek'] >> d & 1]
    if days: kw['byweekday'] = days
    if c['weekInMonth']: kw['bysetpos'] = c['weekInMonth']
    if c['dayInMonth']: kw['bymonthday'] = c['dayInMonth']
    if c['monthInYear']: kw['bymonth'] = c['monthInYear']
    if c['count']: kw['count'] = c['count']
    if c['until']: kw['until'] = datetime.fromtimestamp(c['until'], tz)
    rule = rrule(FREQ.get(c['frequency'], DAILY), **kw)
    s = rruleset()
    s.rrule(rule)
    for x in c['exceptions']: s.exdate(datetime.fromtimestamp(x, tz))
    return tz, rule, s
for c in CASES:
    tz, rule, s = rules(c)
    first = rule[0]
    out = []
    for offset in c['searches']:
        t = datetime.fromtimestamp(c['start'] + offset - c['duration'], tz)
        n = s.after(t, inc=False)
        # The service searches at most ten years past the first occurrence.
        if n is None or (first.timestamp() + c['duration'] <= c['start'] + offset and t.year - first.year > 10):
            out.append('none')
        else:
            out.append('%d-%d' % (n.timestamp(), n.timestamp() + c['duration']))
    print(' '.join(out))
)";

std::string pythonCases() {
    std::string out = "CASES = [\n";
    for (Series const& s : st_series) {
        out += "  dict(zone='" + std::string(s.zone) + "', start=" + std::to_string(s.start) +
               ", duration=" + std::to_string(s.duration) + ", frequency='" + s.frequency +
               "', interval=" + std::to_string(s.interval) + ", dayInWeek=" + std::to_string(s.dayInWeek) +
               ", dayInMonth=" + std::to_string(s.dayInMonth) + ", weekInMonth=" + std::to_string(s.weekInMonth) +
               ", monthInYear=" + std::to_string(s.monthInYear) + ", count=" + std::to_string(s.count) +
               ", until=" + std::to_string(s.until) + ", exceptions=[";
        for (auto e : s.exceptions) out += std::to_string(e) + ",";
        out += "], searches=[";
        for (auto e : s.searches) out += std::to_string(e) + ",";
        out += "]),\n";
    }
    return out + "]\n";
}

TEST(RecurrenceHelper, NextOccurrenceAgreesWithDateutil) {
    std::istringstream oracle(tuq::test::python(pythonCases() + st_oracle));
    for (Series const& s : st_series) {
        SCOPED_TRACE(s.name);
        std::string expected;
        ASSERT_TRUE(std::getline(oracle, expected));
        RecurrenceHelper const r = helper(s);
        std::string ours;
        for (std::int64_t offset : s.searches) {
            DateTime start, end;
            if (!ours.empty()) ours += " ";
            if (r.getNextWithEnd(utc(s.start + offset), start, end)) {
                ours += std::to_string(seconds(start)) + "-" + std::to_string(seconds(end));
                EXPECT_TRUE(start.time.utc && end.time.utc);
            } else {
                ours += "none";
            }
        }
        EXPECT_EQ(expected, ours);
    }
}

TEST(RecurrenceHelper, CountBecomesTheLastDayAgreeingWithDateutil) {
    struct Counted {
        Series series;
        std::uint32_t count;
    };
    std::vector<Counted> cases;
    for (std::size_t i : {0, 1, 2, 3, 4, 5}) {
        for (std::uint32_t count : {1u, 4u, 7u}) {
            Series s = st_series[i];
            s.until = 0;
            s.exceptions.clear();
            cases.push_back({s, count});
        }
    }
    std::string script = "CASES = []\n" + st_oracle.substr(0, st_oracle.find("for c in CASES")) + "\n";
    for (Counted const& c : cases) {
        Series const& s = c.series;
        script += "c = dict(zone='" + std::string(s.zone) + "', start=" + std::to_string(s.start) +
                  ", duration=0, frequency='" + s.frequency + "', interval=" + std::to_string(s.interval) +
                  ", dayInWeek=" + std::to_string(s.dayInWeek) + ", dayInMonth=" + std::to_string(s.dayInMonth) +
                  ", weekInMonth=" + std::to_string(s.weekInMonth) + ", monthInYear=" + std::to_string(s.monthInYear) +
                  ", count=" + std::to_string(c.count) + ", until=0, exceptions=[])\n";
        // One occurrence: its own start; more: the last one's day at 23:59:59 local.
        script += "tz, rule, s = rules(c)\nlast = list(rule)[-1]\n";
        script +=
            "print(int(last.timestamp()) if c['count'] == 1 else "
            "int(last.replace(hour=23, minute=59, second=59).timestamp()))\n";
    }
    std::istringstream oracle(tuq::test::python(script));
    for (Counted const& c : cases) {
        SCOPED_TRACE(std::string(c.series.name) + " count " + std::to_string(c.count));
        std::string expected;
        ASSERT_TRUE(std::getline(oracle, expected));
        RecurrenceHelper r = helper(c.series);
        r.count = c.count;
        ASSERT_TRUE(r.convertOccurrencesToEndDate());
        EXPECT_EQ(0u, r.count);
        EXPECT_EQ(expected, std::to_string(seconds(r.until)));
    }
}

TEST(RecurrenceHelper, ValidStartsAndRulesWithoutOccurrences) {
    // Weekly Monday and Wednesday from a Tuesday: the Wednesday of that week.
    RecurrenceHelper r;
    r.timeZone = "Europe/London";
    r.setFrequency("weekly");
    r.setDayInWeek(2 | 8);
    r.eventStart = utc(1772530200);  // Tuesday 2026-03-03 09:30 UTC
    r.eventEnd = utc(1772530200 + 600);
    DateTime start, end;
    ASSERT_TRUE(r.getNextWithEnd(utc(1772530200 - 10), start, end));
    EXPECT_EQ(1772530200 + D, seconds(start));
    EXPECT_EQ(1772530200 + D + 600, seconds(end));
    // Absolute monthly on the 31st from 15 April: 30 April.
    RecurrenceHelper m;
    m.timeZone = "Europe/London";
    m.setFrequency("monthly");
    m.setDayInMonth(31);
    m.eventStart = utc(1776250800);  // 2026-04-15 11:00 UTC (12:00 BST)
    m.eventEnd = m.eventStart;
    ASSERT_TRUE(m.getNextWithEnd(utc(1776250800), start, end));
    EXPECT_EQ(1776250800 + 15 * D, seconds(start));
    // Rules that no date satisfies end without an occurrence.
    for (auto [month, day, weekday] : {std::make_tuple(2, 30, 0), std::make_tuple(3, 0, 9)}) {
        RecurrenceHelper bad;
        bad.timeZone = "Europe/London";
        bad.setFrequency(day ? "yearly" : "yearly-relative");
        bad.setMonthInYear(month);
        if (day) bad.setDayInMonth(day);
        if (!day) {
            bad.setWeekInMonth(1);
            bad.byDay.push_back(static_cast<std::int16_t>(weekday));
        }
        bad.eventStart = utc(1771574400);
        bad.eventEnd = bad.eventStart;
        bad.count = 3;
        EXPECT_FALSE(bad.getNextWithEnd(utc(1771574400), start, end));
        EXPECT_FALSE(bad.convertOccurrencesToEndDate());
        EXPECT_EQ(3u, bad.count);
    }
}

TEST(RecurrenceHelper, StepsLongerThanTheCalendarHaveNoSecondOccurrence) {
    // Rules as another member may send them: the first occurrence stands, nothing follows.
    for (char const* frequency : {"daily", "weekly", "monthly", "monthly-relative", "yearly"}) {
        SCOPED_TRACE(frequency);
        RecurrenceHelper r;
        r.timeZone = "Europe/London";
        r.setFrequency(frequency);
        r.interval = 4000000000u;
        r.setDayInWeek(1 << 5);
        r.setWeekInMonth(1);
        r.setDayInMonth(6);
        r.setMonthInYear(3);
        r.eventStart = utc(1772784000);  // Friday 2026-03-06 08:00 UTC
        r.eventEnd = utc(1772784000 + 600);
        DateTime start, end;
        ASSERT_TRUE(r.getNextWithEnd(utc(1772784000 - 60), start, end));
        EXPECT_FALSE(r.getNextWithEnd(utc(1772784000 + 600), start, end));
        r.count = 3;
        EXPECT_FALSE(r.convertOccurrencesToEndDate());
        r.count = 1;
        EXPECT_TRUE(r.convertOccurrencesToEndDate());
    }
}

TEST(RecurrenceHelper, CountsPastTheLimitAreRefusedBeforeAnyStep) {
    // The rules a member can send that step longest: a day at a time, from the calendar's first
    // year, with the largest counts.
    struct Case {
        char const* frequency;
        int dayInWeek;
        std::uint32_t count;
    } const cases[] = {
        {"daily", 0, 4294967295u},
        {"daily", 0x7F, 4294967295u},
        {"weekly", 0x7F, 4294967295u},
        {"daily", 0, RecurrenceHelper::st_maxSteps + 1},
        {"weekly", 0x7F, RecurrenceHelper::st_maxSteps + 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + std::to_string(c.count));
        tuq::test::LogCapture log;
        RecurrenceHelper r;
        r.setFrequency(c.frequency);
        if (c.dayInWeek) r.setDayInWeek(c.dayInWeek);
        r.eventStart = utc(0);
        r.eventEnd = utc(600);
        r.count = c.count;
        EXPECT_FALSE(r.convertOccurrencesToEndDate());
        EXPECT_EQ(c.count, r.count);
        EXPECT_TRUE(r.until.isZero());
        EXPECT_TRUE(log.contains("::ConvertOccurrencesToEndDate - Occurrences=" + std::to_string(c.count) +
                                 " exceed the limit of 3653; keeping the count."));
    }
    // At the limit the count is answered: ten years of days from 2000-01-01.
    RecurrenceHelper r;
    r.setFrequency("daily");
    r.eventStart = utc(946684800);
    r.eventEnd = utc(946684800 + 600);
    r.count = RecurrenceHelper::st_maxSteps;
    ASSERT_TRUE(r.convertOccurrencesToEndDate());
    EXPECT_EQ(0u, r.count);
    EXPECT_EQ(946684800 + 3652 * D + D - 1, seconds(r.until));
}

TEST(RecurrenceHelper, WritesTheRecurrenceMember) {
    RecurrenceHelper r;
    r.setFrequency("weekly");
    r.setDayInWeek(34);
    r.exceptionDates.push_back(utc(100));
    r.childRecurrenceDates.push_back(utc(200));
    r.childUris.push_back("12");
    r.removeExceptions({utc(300), utc(100)});
    r.exceptionDates.push_back(utc(400));
    std::string text;
    {
        orv::json::Object root(text);
        r.writeJson(root);
        RecurrenceHelper monthly;
        monthly.setFrequency("monthly-relative");
        monthly.setWeekInMonth(200);
        monthly.weekStartSet = true;
        monthly.weekStart = 9;
        orv::json::Object other = root.beginObject("other");
        monthly.writeJson(other);
    }
    EXPECT_EQ(R"({"recurrence":{"type":"ActiveSync","frequency":"weekly","interval":1,"dayInWeek":34,)"
              R"("exception":[400,200],"childUris":["12"]},"other":{"recurrence":{"type":"ActiveSync",)"
              R"("frequency":"monthly-relative","interval":1,"weekInMonth":0,"weekStart":"invalid_weekday"}}})",
              text);
}

}  // namespace
