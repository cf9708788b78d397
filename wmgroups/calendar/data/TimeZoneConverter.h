// UTC and local time of a region by the built-in zone rows: the region's recorded offset changes up
// to the end of 2037, and after them its row (one standard offset and at most one daylight-saving
// rule).
#ifndef TUQ_CALENDAR_DATA_TIMEZONECONVERTER_H
#define TUQ_CALENDAR_DATA_TIMEZONECONVERTER_H

#include "wmgroups/calendar/data/DateTime.h"
#include "wmgroups/calendar/data/zoneTable.h"

#include <cstdint>
#include <map>
#include <string>

namespace tuq::calendar::data {

class TimeZoneConverter {
public:
    // Filled from the rows on first use.
    static TimeZoneConverter const& instance();

    // An unknown region is logged and gives the input back.
    std::int64_t convertUTCtoLocalTime(std::int64_t utcSeconds, std::string const& region) const;
    // Local times in a gap or an overlap never fail: both read with the offset in force before the change
    // (a gap as the earlier offset, an overlap as its first pass).
    std::int64_t convertLocalTimeToUTC(std::int64_t localSeconds, std::string const& region) const;
    // The UTC flag cleared / set; a value outside the calendar's years comes back unchanged.
    DateTime convertUTCtoLocalTime(DateTime const& utc, std::string const& region) const;
    DateTime convertLocalTimeToUTC(DateTime const& local, std::string const& region) const;

    struct Rule {
        int week = 0;  // 1 to 4, -1 last
        int weekday = 0;
        int month = 0;
        std::int64_t time = 0;
    };
    struct Zone {
        std::int64_t offset = 0;
        bool daylight = false;
        std::int64_t adjustment = 0;
        Rule start, end;
        ZoneHistory const* history = nullptr;
    };

    std::size_t size() const { return m_zones.size(); }
    bool has(std::string const& region) const { return m_zones.count(region) != 0; }

private:
    TimeZoneConverter();
    bool prv_inDaylight(Zone const& zone, std::int64_t utcSeconds) const;
    std::int64_t prv_offsetAt(Zone const& zone, std::int64_t utcSeconds) const;
    std::int64_t prv_offsetOfLocal(Zone const& zone, std::int64_t localSeconds) const;

    std::map<std::string, Zone> m_zones;
};

}  // namespace tuq::calendar::data

#endif
