#include "pavcore/core/core/detail/openNoSymlinks.h"

#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace pav::core::detail {

namespace {

// For kernels without openat2: every component but the last opened as a directory without
// following links, the last one with O_NOFOLLOW.
int openByComponents(std::string const& path, int flags, unsigned mode) {
    int dir = path.size() && path[0] == '/' ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    if (dir == -1) return -1;
    std::string::size_type at = 0;
    for (;;) {
        while (at < path.size() && path[at] == '/') ++at;
        std::string::size_type end = path.find('/', at);
        std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        bool last = end == std::string::npos || path.find_first_not_of('/', end) == std::string::npos;
        int next = last ? ::openat(dir, part.empty() ? "." : part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode)
                        : ::openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        if (dir != AT_FDCWD) ::close(dir);
        errno = saved;
        if (next == -1 || last) return next;
        dir = next;
        at = end;
    }
}

}  // namespace

orv::os::OpenFile openNoSymlinks(std::string const& path, int flags, unsigned mode) {
    open_how how{};
    how.flags = std::uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_NO_SYMLINKS;
    int fd = orv::os::retryTimed("open",
                                 [&] { return int(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)); });
    if (fd == -1 && errno == ENOSYS)
        fd = orv::os::retryTimed("open", [&] { return openByComponents(path, flags, mode); });
    if (fd == -1) throw orv::os::system_error(errno);
    return orv::os::OpenFile{orv::os::ScopedFd(fd), path};
}

}  // namespace pav::core::detail
