#include "pavcore/core/core/detail/openNoSymlinks.h"

#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace pav::core::detail {

orv::os::OpenFile openNoSymlinks(std::string const& path, int flags, unsigned mode) {
    open_how how{};
    how.flags = std::uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_NO_SYMLINKS;
    int fd = orv::os::retryTimed("open",
                                 [&] { return int(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)); });
    if (fd == -1) throw orv::os::system_error(errno);
    return orv::os::OpenFile{orv::os::ScopedFd(fd), path};
}

}  // namespace pav::core::detail
