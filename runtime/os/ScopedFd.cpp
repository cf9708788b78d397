#include "runtime/os/ScopedFd.h"

#include "runtime/os/retry.h"

#include <unistd.h>

namespace orv::os {

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

void ScopedFd::reset(int fd) {
    if (m_fd != -1) {
        int saved = errno;
        int old = m_fd;
        retryTimed("close", [old] { return ::close(old); });
        errno = saved;
    }
    m_fd = fd;
}

}  // namespace orv::os
