#include "wmgroups/calendar/data/TimeZoneConverter.h"
#include "wmgroups/calendar/data/TimeZoneNumbers.h"
#include "wmgroups/calendar/data/zoneTable.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace tuq::calendar::data;

// The machine's tzdata version; zoneinfo is the oracle only when the table was made from it.
std::string machineZoneDataVersion() {
    std::ifstream data("/usr/share/zoneinfo/tzdata.zi");
    std::string hash, word, version;
    if (data >> hash >> word >> version && hash == "#" && word == "version") return version;
    return "unknown";
}

#define SKIP_UNLESS_SAME_ZONE_DATA()                                                             \
    if (machineZoneDataVersion() != zoneDataVersion)                                             \
    GTEST_SKIP() << "the zone table is from tzdata " << zoneDataVersion << ", this machine has " \
                 << machineZoneDataVersion() << "; run scripts/gen_zone_table.py to compare with this machine"

TEST(ZoneTable, GeneratedRows) {
    EXPECT_STREQ(listTimeZoneValues[0][0], "Africa/Abidjan");
    EXPECT_STREQ(listTimeZoneValues[0][1], "GMT");
    EXPECT_STREQ(listTimeZoneValues[TIMEZONES_SPEC_SIZE - 1][0], "Pacific/Yap");
    EXPECT_EQ(TimeZoneConverter::instance().size(), TIMEZONES_SPEC_SIZE);
    EXPECT_EQ(TIMEZONES_SPEC_SIZE, 381u);
    // The rows the layout gives as text.
    struct Fixed {
        std::size_t row;
        char const* region;
        char const* abbreviation;
        char const* offset;
    } const fixed[] = {{0, "Africa/Abidjan", "GMT", "+00:00:00"},
                       {1, "Africa/Accra", "GMT", "+00:00:00"},
                       {2, "Africa/Addis_Ababa", "EAT", "+03:00:00"},
                       {TIMEZONES_SPEC_SIZE - 1, "Pacific/Yap", "YAPT", "+10:00:00"}};
    for (auto const& f : fixed) {
        auto const& row = listTimeZoneValues[f.row];
        EXPECT_STREQ(row[0], f.region);
        EXPECT_STREQ(row[1], f.abbreviation);
        EXPECT_STREQ(row[2], f.abbreviation);
        EXPECT_STREQ(row[3], "") << f.region;
        EXPECT_STREQ(row[5], f.offset);
    }
    // Alphabetical, no region twice; each history inside the change table, in time order.
    for (std::size_t i = 1; i < TIMEZONES_SPEC_SIZE; ++i)
        EXPECT_LT(std::string(listTimeZoneValues[i - 1][0]), listTimeZoneValues[i][0]);
    for (auto const& history : zoneHistories) {
        ASSERT_LE(history.first + history.count, zoneChangesSize);
        for (std::uint32_t i = 1; i < history.count; ++i)
            EXPECT_LT(zoneChanges[history.first + i - 1].at, zoneChanges[history.first + i].at);
    }
    // Every region of the number table except the two that are no region has a row.
    for (auto const& entry : TimeZoneNumbers) {
        if (entry.name == "GMT" || entry.name.compare(0, 4, "Etc/") == 0) continue;
        EXPECT_TRUE(TimeZoneConverter::instance().has(entry.name)) << entry.name;
    }
}

TEST(TimeZoneConverter, KnownInstants) {
    auto const& converter = TimeZoneConverter::instance();
    DateTime july;
    ASSERT_TRUE(july.parse("20140701T120000Z"));
    EXPECT_EQ(converter.convertUTCtoLocalTime(july, "America/New_York").text(), "20140701T080000");
    DateTime january;
    ASSERT_TRUE(january.parse("20140101T120000Z"));
    EXPECT_EQ(converter.convertUTCtoLocalTime(january, "America/New_York").text(), "20140101T070000");
    EXPECT_EQ(
        converter.convertLocalTimeToUTC(converter.convertUTCtoLocalTime(july, "America/New_York"), "America/New_York")
            .text(),
        "20140701T120000Z");
    EXPECT_EQ(converter.convertUTCtoLocalTime(1234567, "Europe/Berlinn"), 1234567);
    EXPECT_EQ(converter.convertLocalTimeToUTC(1234567, "GMT"), 1234567);
}

// The names of UTC read as UTC and an empty region as the phone's own zone, with nothing logged;
// a region that is neither is still an error.
TEST(TimeZoneConverter, UtcNamesAndThePhonesOwnZone) {
    tuq::test::LogCapture log;
    TimeZoneConverter const berlin("Europe/Berlin");
    TimeZoneConverter const utc("Etc/UTC");
    std::int64_t const july = 1404216000;     // 2014-07-01 12:00 UTC
    std::int64_t const january = 1388577600;  // 2014-01-01 12:00 UTC
    struct Case {
        TimeZoneConverter const& converter;
        char const* region;
        std::int64_t instant;
        std::int64_t offset;
    } const cases[] = {
        {berlin, "GMT", july, 0},    {berlin, "Etc/UTC", july, 0},
        {berlin, "UTC", january, 0}, {berlin, "Etc/GMT", july, 0},
        {berlin, "", july, 7200},    {berlin, "", january, 3600},
        {utc, "", july, 0},          {utc, "America/New_York", july, -14400},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " at " + std::to_string(c.instant));
        EXPECT_EQ(c.converter.convertUTCtoLocalTime(c.instant, c.region), c.instant + c.offset);
        EXPECT_EQ(c.converter.convertLocalTimeToUTC(c.instant + c.offset, c.region), c.instant);
    }
    EXPECT_FALSE(log.contains("Error getting timezone"));
    EXPECT_EQ(berlin.convertUTCtoLocalTime(july, "Europe/Berlinn"), july);
    EXPECT_TRUE(log.contains("Error getting timezone for region: Europe/Berlinn"));

    // A phone's zone without a row is told once and read as UTC.
    log.clear();
    TimeZoneConverter const unknown("Mars/Olympus");
    EXPECT_TRUE(log.contains("No timezone for the phone's region: Mars/Olympus"));
    log.clear();
    EXPECT_EQ(unknown.convertUTCtoLocalTime(july, ""), july);
    EXPECT_TRUE(log.lines().empty());
}

TEST(TimeZoneConverter, TheSystemsZoneName) {
    struct Case {
        char const* text;
        char const* name;
    } const cases[] = {{"Europe/Berlin", "Europe/Berlin"},
                       {":America/New_York", "America/New_York"},
                       {"/usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
                       {":/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
                       {"", ""}};
    for (Case const& c : cases) EXPECT_EQ(zoneNameOf(c.text), c.name) << c.text;
}

// Instants around every change from 1970 to the end of 2037 against zoneinfo, for regions with
// varied pasts (rules changed, offsets moved, daylight saving dropped or taken up, half-hour and
// negative daylight saving, several changes a year); local times in gaps and overlaps as zoneinfo
// reads them with fold 0. The changes are found here by a walk of six-hour steps.
TEST(TimeZoneConverter, AgreesWithZoneinfoAroundChanges) {
    SKIP_UNLESS_SAME_ZONE_DATA();
    std::string const script = R"(
import datetime, zoneinfo
names = ['America/New_York', 'America/Los_Angeles', 'America/St_Johns', 'Europe/Belgrade', 'Europe/Helsinki',
         'Australia/Sydney', 'Pacific/Auckland', 'Asia/Tokyo', 'Asia/Kabul', 'Asia/Katmandu', 'America/Phoenix',
         'Europe/Moscow', 'Asia/Jerusalem', 'Africa/Cairo', 'Africa/Casablanca', 'America/Sao_Paulo',
         'America/Santiago', 'Asia/Tehran', 'Europe/Minsk', 'Pacific/Apia', 'Australia/Lord_Howe', 'Europe/Dublin',
         'Africa/Windhoek', 'America/Godthab', 'Europe/Kiev', 'America/Caracas', 'Pacific/Chatham', 'Asia/Amman',
         'America/Mexico_City', 'Asia/Karachi']
utc = datetime.timezone.utc
step = datetime.timedelta(hours=6)
for name in names:
    z = zoneinfo.ZoneInfo(name)
    t = datetime.datetime(1970, 1, 1, tzinfo=utc)
    end = datetime.datetime(2038, 1, 1, tzinfo=utc)
    points = []
    before = t.astimezone(z).utcoffset()
    while t < end:
        n = t + step
        after = n.astimezone(z).utcoffset()
        if after != before:
            lo, hi = t, n
            while hi - lo > datetime.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                if mid.astimezone(z).utcoffset() == before:
                    lo = mid
                else:
                    hi = mid
            for d in (-3601, -1, 0, 1, 1800, 3601):
                points.append(hi + datetime.timedelta(seconds=d))
            before = after
        if t.month == 7 and t.day == 1 and t.hour == 0:
            points.append(t)
        t = n
    for p in points:
        s = int(p.timestamp())
        local = s + int(p.astimezone(z).utcoffset().total_seconds())
        wall = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=local)
        back = int(wall.replace(tzinfo=z, fold=0).timestamp())
        print(name, s, local, back)
)";
    std::istringstream lines(tuq::test::python(script));
    auto const& converter = TimeZoneConverter::instance();
    std::string name;
    std::int64_t utcSeconds, local, back;
    int checked = 0;
    while (lines >> name >> utcSeconds >> local >> back) {
        ASSERT_EQ(converter.convertUTCtoLocalTime(utcSeconds, name), local) << name << " " << utcSeconds;
        ASSERT_EQ(converter.convertLocalTimeToUTC(local, name), back) << name << " " << local;
        ++checked;
    }
    EXPECT_GT(checked, 15000);
}

// Every region of the table, every 97 days from 1970 to 2037 and in the years after the recorded
// changes, both ways against zoneinfo.
TEST(TimeZoneConverter, EveryRegionAgreesWithZoneinfo) {
    SKIP_UNLESS_SAME_ZONE_DATA();
    std::string script = "import datetime, zoneinfo\nnames = [";
    for (auto const& row : listTimeZoneValues) script += std::string("'") + row[0] + "',";
    script += R"(]
for name in names:
    z = zoneinfo.ZoneInfo(name)
    for s in list(range(86400 * 3, 2145916800, 86400 * 97 + 3607)) + [2145916800 + 86400 * 200, 2145916800 + 86400 * 380]:
        p = datetime.datetime.fromtimestamp(s, datetime.timezone.utc)
        local = s + int(p.astimezone(z).utcoffset().total_seconds())
        wall = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=local)
        back = int(wall.replace(tzinfo=z, fold=0).timestamp())
        print(name, s, local, back)
)";
    std::istringstream lines(tuq::test::python(script));
    auto const& converter = TimeZoneConverter::instance();
    std::string name;
    std::int64_t utcSeconds, local, back;
    int checked = 0, wrong = 0;
    while (lines >> name >> utcSeconds >> local >> back) {
        bool const same = converter.convertUTCtoLocalTime(utcSeconds, name) == local &&
                          converter.convertLocalTimeToUTC(local, name) == back;
        if (!same && ++wrong <= 20) ADD_FAILURE() << name << " " << utcSeconds << " local " << local;
        ++checked;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 90000);
}

}  // namespace
