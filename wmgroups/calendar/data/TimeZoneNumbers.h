// Zone numbers of the compact calendar records and their zone names; lookups take the first match.
#ifndef TUQ_CALENDAR_DATA_TIMEZONENUMBERS_H
#define TUQ_CALENDAR_DATA_TIMEZONENUMBERS_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::calendar::data {

struct TimeZoneNumber {
    std::uint32_t number;
    std::string name;
};

// Neither unique by number nor by name: its order is part of its meaning.
extern TimeZoneNumber const TimeZoneNumbers[103];

boost::optional<std::string> timeZoneNameFromNumber(std::uint32_t number);
// -1 when no entry has the name (compared byte for byte).
std::int32_t timeZoneNumberFromName(std::string const& name);

}  // namespace tuq::calendar::data

#endif
