// The service's time: the wall clock in the units the services keep (seconds and milliseconds
// since the epoch) and the monotonic clock the loop's timers run on. `main` makes the system one
// and hands it to what needs the time; a test makes one from its own readings.
#ifndef ORV_IO_CLOCK_H
#define ORV_IO_CLOCK_H

#include "runtime/io/TimePoint.h"

#include <cstdint>
#include <ctime>
#include <functional>

namespace orv::io {

class Clock {
public:
    // Milliseconds since the epoch.
    using Wall = std::function<std::int64_t()>;
    using Monotonic = std::function<TimePoint()>;

    // The system's clocks.
    Clock();
    // An empty function reads the system's clock instead.
    explicit Clock(Wall wall, Monotonic monotonic = Monotonic());

    std::int64_t milliseconds() const;
    // Whole seconds, cut to 32 bits as the records keep them.
    std::uint32_t seconds() const { return static_cast<std::uint32_t>(milliseconds() / 1000); }
    std::time_t time() const { return static_cast<std::time_t>(milliseconds() / 1000); }
    TimePoint monotonic() const;

private:
    Wall m_wall;
    Monotonic m_monotonic;
};

}  // namespace orv::io

#endif
