#include "runtime/db/detail/commitOnDisk.h"

#include "runtime/os/retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orv::db::detail {

boost::optional<std::uint32_t> changeCounter(std::string const& path) {
    int const fd = os::retryTimed("open", [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return boost::none;
    unsigned char bytes[4];
    ssize_t const n = os::retryTimed("pread", [&] { return ::pread(fd, bytes, sizeof bytes, 24); });
    ::close(fd);
    if (n != ssize_t(sizeof bytes)) return boost::none;
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

bool committedOnDisk(std::string const& path, boost::optional<std::uint32_t> const& before) {
    if (!before) return false;
    boost::optional<std::uint32_t> const after = changeCounter(path);
    if (!after || *after == *before) return false;
    struct stat journal {};
    std::string const journalPath = path + "-journal";
    if (::stat(journalPath.c_str(), &journal) == 0) return journal.st_size == 0;
    return errno == ENOENT;
}

}  // namespace orv::db::detail
