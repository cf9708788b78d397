#include "runtime/io/Clock.h"

#include <sys/time.h>

#include <utility>

namespace orv::io {

Clock::Clock() = default;

Clock::Clock(Wall wall, Monotonic monotonic) : m_wall(std::move(wall)), m_monotonic(std::move(monotonic)) {}

std::int64_t Clock::milliseconds() const {
    if (m_wall) return m_wall();
    timeval now{};
    ::gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

TimePoint Clock::monotonic() const { return m_monotonic ? m_monotonic() : TimePoint::now(); }

}  // namespace orv::io
