#include "runtime/io/TimePoint.h"

#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace orv::io {

namespace {
constexpr std::int32_t st_maxNanoseconds = 999999999;
}

TimePoint::TimePoint(std::uint32_t seconds, std::int32_t nanoseconds) : m_seconds(seconds), m_nanoseconds(nanoseconds) {
    if (nanoseconds < 0 || nanoseconds > st_maxNanoseconds)
        throw std::out_of_range("illegal CLOCK_MONOTONIC values: " + toString());
}

TimePoint TimePoint::now() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        throw std::runtime_error(std::string("clock_gettime(CLOCK_MONOTONIC) failed: ") + std::strerror(errno));
    return TimePoint(static_cast<std::uint32_t>(ts.tv_sec), static_cast<std::int32_t>(ts.tv_nsec));
}

void TimePoint::addMilliseconds(boost::posix_time::time_duration const& duration) {
    if (duration.is_special() || duration.is_negative()) return;
    std::uint32_t ms = static_cast<std::uint32_t>(duration.total_microseconds() / 1000);
    std::int64_t nanoseconds = std::int64_t(m_nanoseconds) + std::int64_t(ms % 1000) * 1000000;
    std::uint64_t carry = 0;
    if (nanoseconds > st_maxNanoseconds) {
        nanoseconds -= 1000000000;
        carry = 1;
    }
    m_nanoseconds = static_cast<std::int32_t>(nanoseconds);
    std::uint64_t seconds = std::uint64_t(m_seconds) + ms / 1000 + carry;
    if (seconds > UINT32_MAX) {
        ORV_LOG(3) << "orv::io::TimePoint: Adding " << ms << " ms will overflow ~" << *this
                   << " (fraction already adjusted); using max value";
        m_seconds = UINT32_MAX;
        m_nanoseconds = st_maxNanoseconds;
        return;
    }
    m_seconds = static_cast<std::uint32_t>(seconds);
}

std::string TimePoint::toString() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

std::ostream& operator<<(std::ostream& out, TimePoint const& point) {
    char fill = out.fill('0');
    out << point.seconds() << "." << std::setw(9) << point.nanoseconds();
    out.fill(fill);
    return out;
}

int millisecondsUntil(TimePoint const& deadline, TimePoint const& now) {
    if (deadline < now) return 0;
    std::int64_t a = deadline.nanoseconds() / 1000000;
    std::int64_t b = now.nanoseconds() / 1000000;
    std::int64_t seconds = std::int64_t(deadline.seconds()) - std::int64_t(now.seconds());
    if (a < b) {
        a += 1000;
        seconds -= 1;
    }
    if (seconds > 2147482) seconds = 2147482;
    return static_cast<int>(a - b + 1000 * seconds);
}

}  // namespace orv::io
