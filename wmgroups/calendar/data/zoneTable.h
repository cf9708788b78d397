// The zone rows of the built-in time-zone database, generated from tzdata.
#ifndef TUQ_CALENDAR_DATA_ZONETABLE_H
#define TUQ_CALENDAR_DATA_ZONETABLE_H

#include <cstddef>

namespace tuq::calendar::data {

// Rows: region, std abbreviation, std name, dst abbreviation, dst name, GMT offset, dst adjustment,
// dst start rule "n;w;m", start time, dst end rule, end time.
constexpr std::size_t TIMEZONES_SPEC_SIZE = 411;
extern char const* const listTimeZoneValues[TIMEZONES_SPEC_SIZE][11];

}  // namespace tuq::calendar::data

#endif
