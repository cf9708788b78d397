#include "runtime/os/SavedCwd.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

namespace orv::os {

namespace {
ScopedFd openCurrent() {
    int fd = retryTimed("open", [] { return ::open(".", O_RDONLY | O_CLOEXEC); });
    if (fd == -1) throw system_error(errno);
    return ScopedFd(fd);
}
}  // namespace

SavedCwd::SavedCwd() : m_saved(openCurrent()) {}

SavedCwd::SavedCwd(std::string const& directory) : m_saved(openCurrent()) {
    if (!chdir(directory)) {
        int saved = errno;
        prv_restore();
        throw system_error(saved);
    }
}

SavedCwd::~SavedCwd() {
    int saved = errno;
    if (m_saved.get() != -1) prv_restore();
    errno = saved;
}

void SavedCwd::prv_restore() {
    int fd = m_saved.get();
    if (retryTimed("fchdir", [fd] { return ::fchdir(fd); }) != 0) {
        ORV_LOG(1) << "orv::os::SavedCwd: Error restoring cwd; panic and abort: " << std::strerror(errno);
        std::abort();
    }
    m_saved.reset();
}

bool SavedCwd::chdir(std::string const& directory) {
    int fd = retryTimed("open", [&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd == -1) return false;
    ScopedFd target(fd);
    return retryTimed("fchdir", [fd] { return ::fchdir(fd); }) == 0;
}

}  // namespace orv::os
