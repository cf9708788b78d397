#include "runtime/os/ScopedTimer.h"

#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <ostream>

namespace orv::os {

int ScopedTimer::st_loggingThreshold = 75;

std::int64_t elapsedMilliseconds(std::uint32_t startSeconds, std::int32_t startNanoseconds, std::uint32_t nowSeconds,
                                 std::int32_t nowNanoseconds) {
    if (nowSeconds > startSeconds)
        return (std::int64_t(nowSeconds) - startSeconds) * 1000 - 1000 +
               (1000000000LL - startNanoseconds + nowNanoseconds) / 1000000;
    return (std::int64_t(nowNanoseconds) - startNanoseconds) / 1000000;
}

ScopedTimer::ScopedTimer(char const* name) : m_startSeconds(0), m_startNanoseconds(0), m_name(name) {
    int saved = errno;
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        ORV_LOG(3) << *this
                   << ": Unable to initialize start time; elapsed time  cannot be calculated: " << std::strerror(errno);
        m_startSeconds = 0;
    } else {
        m_startSeconds = static_cast<std::uint32_t>(ts.tv_sec);
        m_startNanoseconds = static_cast<std::int32_t>(ts.tv_nsec);
    }
    errno = saved;
}

ScopedTimer::~ScopedTimer() {
    int saved = errno;
    if (m_startSeconds != 0) {
        timespec ts{};
        if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
            ORV_LOG(3) << *this << ": Unable to initialize end time; elapsed time  cannot be calculated: "
                       << std::strerror(errno);
        } else {
            std::int64_t elapsed =
                elapsedMilliseconds(m_startSeconds, m_startNanoseconds, static_cast<std::uint32_t>(ts.tv_sec),
                                    static_cast<std::int32_t>(ts.tv_nsec));
            if (elapsed >= st_loggingThreshold && orv::log::detail::SlogHelper::m_logThreshold >= 4)
                ORV_LOG(4) << *this << ": Elapsed time " << elapsed << " >= " << st_loggingThreshold << " ms";
            m_startSeconds = 0;
        }
    }
    errno = saved;
}

std::ostream& operator<<(std::ostream& out, ScopedTimer const& timer) {
    return out << "orv::os::ScopedTimer[" << timer.name() << "]";
}

}  // namespace orv::os
