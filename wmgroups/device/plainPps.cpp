#include "wmgroups/device/plainPps.h"

#include "runtime/os/Permissions.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"

#include <poll.h>
#include <unistd.h>

namespace tuq::device {

std::unique_ptr<orv::pps::File> openPlainPps(std::string const& path) {
    return std::make_unique<orv::pps::File>(orv::pps::Path(path), orv::pps::File::Mode::Read,
                                            orv::os::Permissions(0640, ::getuid(), ::getgid()),
                                            orv::pps::ConnectionOptions());
}

std::unique_ptr<orv::pps::Object> readIfChanged(orv::pps::File& file, bool justOpened) {
    pollfd ready{file.fd(), POLLIN, 0};
    if (::poll(&ready, 1, justOpened ? 200 : 0) <= 0 || !(ready.revents & POLLIN)) return nullptr;
    return file.read();
}

}  // namespace tuq::device
