#include "wmgroups/calendar/data/TimeZoneConverter.h"
#include "wmgroups/calendar/data/TimeZoneNumbers.h"
#include "wmgroups/calendar/data/zoneTable.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace tuq::calendar::data;

TEST(ZoneTable, GeneratedRows) {
    EXPECT_STREQ(listTimeZoneValues[0][0], "Africa/Abidjan");
    EXPECT_STREQ(listTimeZoneValues[0][1], "GMT");
    EXPECT_STREQ(listTimeZoneValues[TIMEZONES_SPEC_SIZE - 1][0], "Pacific/Yap");
    EXPECT_EQ(TimeZoneConverter::instance().size(), TIMEZONES_SPEC_SIZE);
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

// Instants around every change (a rule such as "the Friday before the last Sunday" has no row form) of the years in
// which each zone's present rule holds, against zoneinfo; local times in gaps and overlaps as zoneinfo reads them with
// fold 0.
TEST(TimeZoneConverter, AgreesWithZoneinfoAroundChanges) {
    std::string const script = R"(
import datetime, zoneinfo
cases = [('America/New_York', 2008), ('America/Los_Angeles', 2008), ('America/St_Johns', 2012),
         ('Europe/Belgrade', 1997), ('Europe/Helsinki', 1997), ('Australia/Sydney', 2009),
         ('Pacific/Auckland', 2009), ('Asia/Tokyo', 1970), ('Asia/Kabul', 1970), ('Asia/Katmandu', 1987),
         ('America/Phoenix', 1970)]
utc = datetime.timezone.utc
for name, first in cases:
    z = zoneinfo.ZoneInfo(name)
    for year in range(first, 2038):
        t = datetime.datetime(year, 1, 1, tzinfo=utc)
        points = [t + datetime.timedelta(days=182)]
        before = t.astimezone(z).utcoffset()
        end = datetime.datetime(year + 1, 1, 1, tzinfo=utc)
        while t < end:
            n = t + datetime.timedelta(hours=1)
            if n.astimezone(z).utcoffset() != before:
                before = n.astimezone(z).utcoffset()
                for d in (-3601, -1, 0, 1, 1800, 3601):
                    points.append(n + datetime.timedelta(seconds=d))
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
    EXPECT_GT(checked, 1000);
}

}  // namespace
