// Retries a system call interrupted by a signal, timing every attempt.
#ifndef ORV_OS_RETRY_H
#define ORV_OS_RETRY_H

#include "runtime/os/ScopedTimer.h"

#include <cerrno>

namespace orv::os {

template <typename Call>
auto retryTimed(char const* name, Call call) {
    for (;;) {
        ScopedTimer timer(name);
        auto result = call();
        if (result == -1 && errno == EINTR) continue;
        return result;
    }
}

}  // namespace orv::os

#endif
