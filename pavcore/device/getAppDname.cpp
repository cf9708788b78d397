#include "pavcore/device/getAppDname.h"

#include "platform/sysroot/sysroot.h"
#include "runtime/log/SlogHelper.h"

#include <unistd.h>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>

namespace pav::device {

std::string getAppDname(int gid) {
    std::string const link = zel::sysroot::path("/apps/gid2app/" + std::to_string(gid));
    char target[1024];
    ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length < 0) {
        int const error = errno;
        ORV_LOG(2) << "pav::device::dname(gid=" << gid << "): " << std::strerror(error);
        return std::string();
    }
    return boost::filesystem::path(std::string(target, static_cast<std::size_t>(length))).filename().string();
}

}  // namespace pav::device
