#include "runtime/os/files.h"

#include "runtime/log/SlogHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>
#include <iomanip>

namespace orv::os {

namespace config {
char const* const defaultDir = "/base/";
}

namespace {

struct OctalMode {
    unsigned mode;
};
std::ostream& operator<<(std::ostream& out, OctalMode m) {
    std::ios_base::fmtflags flags = out.flags();
    char fill = out.fill('0');
    out << std::oct << std::setw(4) << m.mode;
    out.fill(fill);
    out.flags(flags);
    return out;
}

// Logs "orv::os::call(args)" at severity 7 on success (errno cleared), or with strerror at 4.
template <typename PrintArgs>
bool report(int result, char const* call, PrintArgs printArgs) {
    if (result == 0) {
        ORV_LOG(7) << "orv::os::" << call << "(" << printArgs << ")";
        errno = 0;
        return true;
    }
    int saved = errno;
    ORV_LOG(4) << "orv::os::" << call << "(" << printArgs << "): " << std::strerror(saved);
    errno = saved;
    return false;
}

template <typename Target>
struct ModeArgs {
    Target const& target;
    unsigned mode;
};
template <typename Target>
std::ostream& operator<<(std::ostream& out, ModeArgs<Target> const& a) {
    return out << a.target << ", " << OctalMode{a.mode};
}

template <typename Target>
struct OwnerArgs {
    Target const& target;
    uid_t uid;
    gid_t gid;
};
template <typename Target>
std::ostream& operator<<(std::ostream& out, OwnerArgs<Target> const& a) {
    return out << a.target << ", " << a.uid << ", " << a.gid;
}

}  // namespace

bool setNonBlock(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags == -1) {
        ORV_LOG(2) << "orv::os::setNonBlock(): Can't get fcntl() flags for fd=" << fd << ": " << std::strerror(errno);
        return false;
    }
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) {
        ORV_LOG(2) << "orv::os::setNonBlock(): Can't set fcntl() flags for fd=" << fd << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

bool chmod(int fd, unsigned mode) { return report(::fchmod(fd, mode), "chmod", ModeArgs<int>{fd, mode}); }

bool chmod(boost::filesystem::path const& path, unsigned mode) {
    return report(::chmod(path.c_str(), mode), "chmod", ModeArgs<boost::filesystem::path>{path, mode});
}

bool chown(int fd, uid_t uid, gid_t gid) {
    return report(::fchown(fd, uid, gid), "chown", OwnerArgs<int>{fd, uid, gid});
}

bool chown(boost::filesystem::path const& path, uid_t uid, gid_t gid) {
    return report(::chown(path.c_str(), uid, gid), "chown", OwnerArgs<boost::filesystem::path>{path, uid, gid});
}

}  // namespace orv::os
