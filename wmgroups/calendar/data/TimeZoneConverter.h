// UTC and local time of a region by the built-in zone rows: the region's recorded offset changes up
// to the end of 2037, and after them its row (one standard offset and at most one daylight-saving
// rule). The names of UTC itself ("GMT", "Etc/UTC"...) have no row and read as UTC; an empty region
// is the phone's own zone.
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
    // Filled from the rows on first use; the phone's zone is the system's (systemZoneName).
    static TimeZoneConverter const& instance();
    // With the phone's zone named so; one that is neither a region nor UTC is logged and read as UTC.
    explicit TimeZoneConverter(std::string const& ownZone);
    TimeZoneConverter(TimeZoneConverter const&) = delete;
    TimeZoneConverter& operator=(TimeZoneConverter const&) = delete;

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

    // Rows, and whether the region has one.
    std::size_t size() const { return m_zones.size(); }
    bool has(std::string const& region) const { return m_zones.count(region) != 0; }

private:
    // The zone of a region name, UTC's or the phone's; null for an unknown one.
    Zone const* prv_find(std::string const& region) const;
    bool prv_inDaylight(Zone const& zone, std::int64_t utcSeconds) const;
    std::int64_t prv_offsetAt(Zone const& zone, std::int64_t utcSeconds) const;
    std::int64_t prv_offsetOfLocal(Zone const& zone, std::int64_t localSeconds) const;

    std::map<std::string, Zone> m_zones;
    Zone m_utc;
    Zone const* m_own = &m_utc;
};

// The zone the C library shows local time in: TZ without its leading ':', else the zone file
// /etc/localtime links to, else /etc/timezone; a path is named by what follows "zoneinfo/". "UTC"
// when none names one.
std::string systemZoneName();
// The zone a TZ value or a zone file's path names, by the same rules.
std::string zoneNameOf(std::string const& text);

}  // namespace tuq::calendar::data

#endif
