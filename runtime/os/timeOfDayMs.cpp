#include "runtime/os/timeOfDayMs.h"

#include <sys/time.h>

namespace orv::os {

std::int64_t timeOfDayMs() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

}  // namespace orv::os
