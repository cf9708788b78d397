// A reading of the monotonic clock.
#ifndef ORV_IO_TIMEPOINT_H
#define ORV_IO_TIMEPOINT_H

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::io {

class TimePoint {
public:
    // Throws std::out_of_range when nanoseconds are outside 0 to 999,999,999.
    TimePoint(std::uint32_t seconds, std::int32_t nanoseconds);

    static TimePoint now();

    // Advances by the whole milliseconds of the duration; saturates at the largest point.
    void addMilliseconds(boost::posix_time::time_duration const& duration);

    std::uint32_t seconds() const { return m_seconds; }
    std::int32_t nanoseconds() const { return m_nanoseconds; }
    std::string toString() const;

    friend bool operator<(TimePoint const& a, TimePoint const& b) {
        return a.m_seconds != b.m_seconds ? a.m_seconds < b.m_seconds : a.m_nanoseconds < b.m_nanoseconds;
    }
    friend bool operator==(TimePoint const& a, TimePoint const& b) {
        return a.m_seconds == b.m_seconds && a.m_nanoseconds == b.m_nanoseconds;
    }
    friend bool operator!=(TimePoint const& a, TimePoint const& b) { return !(a == b); }
    friend bool operator>(TimePoint const& a, TimePoint const& b) { return b < a; }
    friend bool operator<=(TimePoint const& a, TimePoint const& b) { return !(b < a); }

private:
    std::uint32_t m_seconds;
    std::int32_t m_nanoseconds;
};

std::ostream& operator<<(std::ostream& out, TimePoint const& point);

// Milliseconds from now to the deadline; 0 when it is not later, at most 2,147,482,999.
int millisecondsUntil(TimePoint const& deadline, TimePoint const& now);

}  // namespace orv::io

#endif
