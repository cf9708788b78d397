#include "wmgroups/calendar/data/DateTime.h"
#include "wmgroups/calendar/data/RRuleIterator.h"
#include "wmgroups/calendar/data/TimeZoneNumbers.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace tuq::calendar::data;

DateTime at(unsigned y, unsigned m, unsigned d, unsigned hh = 0, unsigned mm = 0, unsigned ss = 0, bool utc = false) {
    DateTime t;
    t.date.year = static_cast<std::uint16_t>(y);
    t.date.month = static_cast<std::uint8_t>(m);
    t.date.day = d;
    t.time.hour = hh;
    t.time.minute = mm;
    t.time.second = ss;
    t.time.utc = utc ? 1 : 0;
    return t;
}

TEST(CalendarDateTime, SecondsAgreeWithPython) {
    std::vector<DateTime> const dates = {
        at(1970, 1, 1),
        at(1970, 12, 31, 23, 59, 59),
        at(1972, 2, 29, 12),
        at(1999, 12, 31, 23, 59, 59),
        at(2000, 2, 29),
        at(2000, 3, 1),
        at(2038, 1, 19, 3, 14, 8),
        at(2016, 2, 29, 1, 2, 3),
        at(2100, 2, 28, 23),
        at(2100, 3, 1),
        at(2100, 12, 31, 23, 59, 59),
        at(2024, 4, 30, 6),
    };
    std::string script = "import calendar, datetime\n";
    for (auto const& d : dates) {
        script += "print(calendar.timegm(datetime.datetime(" + std::to_string(d.date.year) + "," +
                  std::to_string(d.date.month) + "," + std::to_string(d.date.day) + "," + std::to_string(d.time.hour) +
                  "," + std::to_string(d.time.minute) + "," + std::to_string(d.time.second) +
                  ").timetuple()), datetime.date(" + std::to_string(d.date.year) + "," + std::to_string(d.date.month) +
                  "," + std::to_string(d.date.day) + ").isoweekday() % 7)\n";
    }
    std::istringstream oracle(tuq::test::python(script));
    for (auto const& d : dates) {
        std::int64_t expected = 0;
        unsigned weekday = 0;
        oracle >> expected >> weekday;
        std::int64_t seconds = -1;
        ASSERT_TRUE(d.toSeconds(seconds)) << d.text();
        EXPECT_EQ(seconds, expected) << d.text();
        EXPECT_EQ(d.date.weekday(), weekday) << d.text();
        DateTime back;
        ASSERT_TRUE(DateTime::fromSeconds(seconds, true, back));
        EXPECT_EQ(back, d);
        EXPECT_EQ(back.time.utc, 1);
    }
}

TEST(CalendarDateTime, DatesPastTwentyOneHundredAreRefused) {
    std::int64_t seconds = 0;
    EXPECT_FALSE(at(2101, 1, 1).toSeconds(seconds));
    EXPECT_FALSE(at(1969, 12, 31).toSeconds(seconds));
    EXPECT_FALSE(at(2000, 13, 1).toSeconds(seconds));
    ASSERT_TRUE(at(2100, 12, 31, 23, 59, 59).toSeconds(seconds));
    DateTime out = at(1999, 1, 1);
    EXPECT_FALSE(DateTime::fromSeconds(seconds + 1, true, out));
    EXPECT_FALSE(DateTime::fromSeconds(-1, true, out));
    EXPECT_EQ(out, at(1999, 1, 1));
    ASSERT_TRUE(DateTime::fromSeconds(0, false, out));
    EXPECT_EQ(out.text(), "19700101T000000");
    ASSERT_TRUE(DateTime::fromSeconds(2147483648LL, true, out));
    EXPECT_EQ(out.text(), "20380119T031408Z");
}

TEST(CalendarDateTime, TextForms) {
    EXPECT_EQ(at(2014, 3, 6, 9, 5, 7, true).text(), "20140306T090507Z");
    EXPECT_EQ(at(2014, 3, 6).date.text(), "20140306");
    DateTime parsed;
    ASSERT_TRUE(parsed.parse("20140306T090507Z"));
    EXPECT_EQ(parsed, at(2014, 3, 6, 9, 5, 7));
    EXPECT_EQ(parsed.time.utc, 1);
    ASSERT_TRUE(parsed.parse("20140307"));
    EXPECT_EQ(parsed, at(2014, 3, 7));
    EXPECT_FALSE(parsed.parse("2014030"));
    EXPECT_FALSE(parsed.parse("2014x306"));
    EXPECT_TRUE(at(1, 1, 1, 0, 0, 0, true) == at(1, 1, 1));
    EXPECT_TRUE(at(2014, 1, 1) < at(2014, 1, 1, 0, 0, 1));
    EXPECT_TRUE(DateTime::Zero.isZero());
    Duration const before = Duration::fromSeconds(-15 * 60);
    EXPECT_EQ(before.text(), "-P00DT00H15M00S");
    EXPECT_EQ(before.toMinutes(), -15);
    Duration const fortnight = Duration::fromSeconds(14 * 86400);
    EXPECT_EQ(fortnight.text(), "+P02W");
    EXPECT_EQ(fortnight.toMinutes(), 20160);
    Duration const mixed = Duration::fromSeconds(8 * 86400 + 3723);
    EXPECT_EQ(mixed.weeks, 1u);
    EXPECT_EQ(mixed.days, 1u);
    EXPECT_EQ(mixed.toMinutes(), 10080 + 1440 + 62);
    EXPECT_EQ((UtcOffset{true, 5, 0, 0}.text()), "-0500");
    EXPECT_EQ((UtcOffset{true, 5, 0, 30}.text()), "-050030");
    EXPECT_EQ((UtcOffset{false, 5, 45, 0}.text()), "+0545");
}

TEST(ZoneNumbers, FirstMatchBothWays) {
    struct ByNumber {
        std::uint32_t number;
        char const* name;
    } const numbers[] = {{135, "Asia/Jerusalem"},
                         {280, "Pacific/Guadalcanal"},
                         {90, "GMT"},
                         {60, "America/St_Johns"},
                         {35, "America/New_York"},
                         {16385, "Pacific/Tongatapu"},
                         {0, nullptr},
                         {16461, nullptr},
                         {7, nullptr}};
    for (auto const& c : numbers) {
        auto name = timeZoneNameFromNumber(c.number);
        if (c.name) {
            EXPECT_EQ(name.value_or(""), c.name) << c.number;
        } else {
            EXPECT_FALSE(name) << c.number;
        }
    }
    struct ByName {
        char const* name;
        std::int32_t number;
    } const names[] = {{"Europe/Belgrade", 100},  {"America/Mexico_City", 16451}, {"America/Chihuahua", 13},
                       {"Australia/Hobart", 265}, {"Pacific/Tongatapu", 300},     {"Asia/Damascus", 135},
                       {"asia/kabul", -1},        {"Europe/Berlin", -1},          {"", -1}};
    for (auto const& c : names) EXPECT_EQ(timeZoneNumberFromName(c.name), c.number) << c.name;
    EXPECT_EQ(sizeof TimeZoneNumbers / sizeof TimeZoneNumbers[0], 103u);
}

TEST(ZoneNumbers, EveryNameIsInTheSystemZoneData) {
    std::string script = "import zoneinfo\nfor n in [";
    for (auto const& entry : TimeZoneNumbers) script += "'" + entry.name + "',";
    script += "]:\n    zoneinfo.ZoneInfo(n)\nprint('ok')\n";
    EXPECT_EQ(tuq::test::python(script), "ok\n");
}

// Occurrences from the start by the iterator, against python-dateutil's rrule of the same rule.
struct RuleCase {
    char const* name;
    char const* rfc;
    DateTime start;
    RecurrenceRule rule;
};

RecurrenceRule rule(std::uint32_t frequency, std::uint32_t interval, RecurrenceRule::List byDay = {},
                    RecurrenceRule::List byMonthDay = {}, RecurrenceRule::List byMonth = {},
                    RecurrenceRule::List bySetPos = {}, std::uint32_t weekStart = 0) {
    RecurrenceRule r;
    r.frequency = frequency;
    r.interval = interval;
    r.byDay = byDay;
    r.byMonthDay = byMonthDay;
    r.byMonth = byMonth;
    r.bySetPos = bySetPos;
    r.weekStart = weekStart;
    return r;
}

TEST(RRuleIterator, AgreesWithDateutil) {
    std::vector<RuleCase> const cases = {
        {"daily every 3rd", "FREQ=DAILY;INTERVAL=3", at(2014, 1, 30, 9), rule(DAILY, 3)},
        {"weekdays", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", at(2014, 3, 7, 8), rule(DAILY, 1, {1, 2, 3, 4, 5})},
        {"every other week Tue Thu", "FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=TU,TH", at(2014, 3, 6, 10),
         rule(WEEKLY, 2, {2, 4})},
        {"weekly Mon Wed Fri", "FREQ=WEEKLY;BYDAY=MO,WE,FR", at(1997, 9, 1, 9), rule(WEEKLY, 1, {1, 3, 5})},
        {"monthly on the 15th every 2nd month", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", at(2013, 1, 15),
         rule(MONTHLY, 2, {}, {15})},
        {"monthly 1st and 15th", "FREQ=MONTHLY;BYMONTHDAY=1,15", at(1997, 9, 15, 9), rule(MONTHLY, 1, {}, {1, 15})},
        {"second Sunday", "FREQ=MONTHLY;BYDAY=+2SU", at(2014, 3, 9), rule(MONTHLY, 1, {14})},
        {"last Friday", "FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1", at(2014, 2, 28), rule(MONTHLY, 1, {5}, {}, {}, {-1})},
        {"first Friday every 18 months", "FREQ=MONTHLY;INTERVAL=18;BYDAY=+1FR", at(1997, 9, 5, 9),
         rule(MONTHLY, 18, {12})},
        {"yearly second Sunday of March", "FREQ=YEARLY;BYMONTH=3;BYDAY=+2SU", at(2015, 3, 8, 2),
         rule(YEARLY, 1, {14}, {}, {3})},
        {"yearly first Sunday of November", "FREQ=YEARLY;BYMONTH=11;BYDAY=+1SU", at(2007, 11, 4, 2),
         rule(YEARLY, 1, {7}, {}, {11})},
        {"yearly on 14 February", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=14", at(2012, 2, 14),
         rule(YEARLY, 1, {}, {14}, {2})},
        {"every other year on 4 July", "FREQ=YEARLY;INTERVAL=2;BYMONTH=7;BYMONTHDAY=4", at(2014, 7, 4),
         rule(YEARLY, 2, {}, {4}, {7})},
    };
    int const count = 25;
    std::string script = "from dateutil.rrule import rrulestr\nimport datetime\n";
    for (auto const& c : cases) {
        script += "s = datetime.datetime.strptime('" + c.start.text() + "', '%Y%m%dT%H%M%S')\n";
        script += "print(' '.join(d.strftime('%Y%m%dT%H%M%S') for d in list(rrulestr('" + std::string(c.rfc) +
                  ";COUNT=" + std::to_string(count) + "', dtstart=s))))\n";
    }
    std::istringstream oracle(tuq::test::python(script));
    for (auto const& c : cases) {
        std::string expected;
        ASSERT_TRUE(std::getline(oracle, expected));
        std::string ours = c.start.text();
        RRuleIterator iterator(c.rule, c.start);
        for (int i = 1; i < count; ++i) {
            DateTime next;
            ASSERT_EQ(iterator.Next(next), 1u);
            ours += " " + next.text();
        }
        EXPECT_EQ(ours, expected) << c.name;
    }
}

TEST(RRuleIterator, ClampsToShortMonthsAndStopsForSubDaily) {
    struct Step {
        char const* name;
        RecurrenceRule rule;
        DateTime start;
        std::vector<std::string> next;
    } const steps[] = {
        {"31st monthly", rule(MONTHLY, 1, {}, {31}), at(2013, 1, 31), {"20130228T000000", "20130331T000000"}},
        {"29 Feb yearly", rule(YEARLY, 1, {}, {29}, {2}), at(2012, 2, 29), {"20130228T000000", "20140228T000000"}},
        {"daily interval 3 over a month end", rule(DAILY, 3), at(2014, 1, 30), {"20140202T000000"}},
        {"last week of month", rule(MONTHLY, 1, {2}, {}, {}, {-1}), at(2014, 1, 28), {"20140225T000000"}},
    };
    for (auto const& s : steps) {
        RRuleIterator iterator(s.rule, s.start);
        for (auto const& expected : s.next) {
            DateTime next;
            ASSERT_EQ(iterator.Next(next), 1u);
            EXPECT_EQ(next.text(), expected) << s.name;
        }
    }
    RecurrenceRule hourly = rule(HOURLY, 1);
    RRuleIterator iterator(hourly, at(2014, 1, 1, 5));
    DateTime out;
    EXPECT_EQ(iterator.Next(out), 0u);
    EXPECT_EQ(out, at(2014, 1, 1, 5));
    // Rules that find nothing return within their bound.
    RecurrenceRule weekly = rule(WEEKLY, 1);
    RRuleIterator same(weekly, at(2014, 1, 1));
    EXPECT_EQ(same.Next(out), 1u);
    EXPECT_EQ(out, at(2014, 1, 1));
    RecurrenceRule never = rule(MONTHLY, 1, {}, {0, 40});
    RRuleIterator bounded(never, at(2014, 1, 1));
    EXPECT_EQ(bounded.Next(out), 1u);
}

}  // namespace
