// The zone rows of the built-in time-zone database and each region's offset changes from 1970 to
// the end of 2037, generated from tzdata by scripts/gen_zone_table.py.
#ifndef TUQ_CALENDAR_DATA_ZONETABLE_H
#define TUQ_CALENDAR_DATA_ZONETABLE_H

#include <cstddef>
#include <cstdint>

namespace tuq::calendar::data {

// Rows: region, std abbreviation, std name, dst abbreviation, dst name, GMT offset, dst adjustment,
// dst start rule "n;w;m", start time, dst end rule, end time.
constexpr std::size_t TIMEZONES_SPEC_SIZE = 381;
extern char const* const listTimeZoneValues[TIMEZONES_SPEC_SIZE][11];

// A change of a region's UTC offset: its UTC second and the offset in seconds from then on.
struct ZoneChange {
    std::int64_t at;
    std::int32_t offset;
};
// Row i's history: the offset at 1970-01-01 00:00 UTC and its changes, zoneChanges[first] on, in
// time order. From ZONE_HISTORY_END on, the row's rule holds.
struct ZoneHistory {
    std::int32_t offset1970;
    std::uint32_t first;
    std::uint32_t count;
};
constexpr std::int64_t ZONE_HISTORY_END = 2145916800;  // 2038-01-01 00:00 UTC
extern ZoneChange const zoneChanges[];
extern std::size_t const zoneChangesSize;
extern ZoneHistory const zoneHistories[TIMEZONES_SPEC_SIZE];
// The tzdata version the rows and histories were generated from.
extern char const* const zoneDataVersion;

}  // namespace tuq::calendar::data

#endif
