// Wall-clock time in milliseconds.
#ifndef ORV_OS_TIMEOFDAYMS_H
#define ORV_OS_TIMEOFDAYMS_H

#include <cstdint>

namespace orv::os {

// Milliseconds since the epoch, from gettimeofday().
std::int64_t timeOfDayMs();

}  // namespace orv::os

#endif
