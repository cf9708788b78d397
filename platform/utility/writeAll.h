// Writing every byte to a descriptor. Header only and below every layer, so the platform stand-ins
// use it without linking anything, and the runtime names it too (runtime/os/writeAll.h).
#ifndef WM_UTILITY_WRITEALL_H
#define WM_UTILITY_WRITEALL_H

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace wm::utility {

// Again after a signal; false with errno set (EIO when the descriptor takes nothing).
inline bool writeAll(int fd, void const* data, std::size_t size) {
    char const* bytes = static_cast<char const*>(data);
    std::size_t done = 0;
    while (done < size) {
        ssize_t const n = ::write(fd, bytes + done, size - done);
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

inline bool writeAll(int fd, std::string_view bytes) { return writeAll(fd, bytes.data(), bytes.size()); }

}  // namespace wm::utility

#endif
