#include "runtime/os/OpenFile.h"

#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <unistd.h>
#include <limits>
#include <new>

namespace orv::os {

OpenFile open(std::string const& path, int flags) {
    int fd = retryTimed("open", [&] { return ::open(path.c_str(), flags); });
    if (fd == -1) throw system_error(errno);
    return OpenFile{ScopedFd(fd), path};
}

OpenFile openWithMode(std::string const& path, int flags, unsigned mode) {
    int fd = retryTimed("open with mode", [&] { return ::open(path.c_str(), flags, mode); });
    if (fd == -1) throw system_error(errno);
    return OpenFile{ScopedFd(fd), path};
}

bool readExactly(OpenFile const& file, std::string& out, std::size_t count) {
    std::size_t old = out.size();
    if (count > out.max_size() - old) {
        errno = ENOMEM;
        return false;
    }
    try {
        out.resize(old + count);
    } catch (std::bad_alloc const&) {
        errno = ENOMEM;
        return false;
    }
    ssize_t n = retryTimed("read", [&] { return ::read(file.fd(), &out[old], count); });
    if (n == static_cast<ssize_t>(count)) return true;
    int saved = errno;
    out.resize(old);
    errno = saved;
    return false;
}

bool readAll(OpenFile const& file, std::string& out) {
    off_t current = retryTimed("::lseek", [&] { return ::lseek(file.fd(), 0, SEEK_CUR); });
    if (current == -1) return false;
    off_t end = retryTimed("::lseek", [&] { return ::lseek(file.fd(), 0, SEEK_END); });
    if (end == -1) return false;
    off_t length = end - current;
    if (length < 0 || length >= off_t(std::numeric_limits<std::uint32_t>::max())) {
        errno = EFBIG;
        return false;
    }
    if (retryTimed("::lseek", [&] { return ::lseek(file.fd(), current, SEEK_SET); }) != current) return false;
    return readExactly(file, out, static_cast<std::size_t>(length));
}

bool readFile(std::string const& path, std::string& out) {
    try {
        OpenFile file = open(path, O_RDONLY);
        return readAll(file, out);
    } catch (system_error const& e) {
        errno = e.code();
        return false;
    }
}

}  // namespace orv::os
