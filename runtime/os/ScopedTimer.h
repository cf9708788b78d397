// Logs an operation that took at least st_loggingThreshold milliseconds.
#ifndef ORV_OS_SCOPEDTIMER_H
#define ORV_OS_SCOPEDTIMER_H

#include <cstdint>
#include <iosfwd>

namespace orv::os {

class ScopedTimer {
public:
    explicit ScopedTimer(char const* name);
    ~ScopedTimer();
    ScopedTimer(ScopedTimer const&) = delete;
    ScopedTimer& operator=(ScopedTimer const&) = delete;

    char const* name() const { return m_name; }

    static int st_loggingThreshold;

private:
    std::uint32_t m_startSeconds;
    std::int32_t m_startNanoseconds;
    char const* m_name;
};

std::ostream& operator<<(std::ostream& out, ScopedTimer const& timer);

// Milliseconds between two CLOCK_MONOTONIC readings, as the timer counts them.
std::int64_t elapsedMilliseconds(std::uint32_t startSeconds, std::int32_t startNanoseconds, std::uint32_t nowSeconds,
                                 std::int32_t nowNanoseconds);

}  // namespace orv::os

#endif
