// Writes every byte to a descriptor, again after a signal; false with errno set (EIO when the
// descriptor takes nothing).
#ifndef PAV_CHANNELS_DETAIL_WRITEALL_H
#define PAV_CHANNELS_DETAIL_WRITEALL_H

#include <unistd.h>

#include <cerrno>
#include <string>

namespace pav::channels::detail {

inline bool writeAll(int fd, std::string const& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t const n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace pav::channels::detail

#endif
