#include "runtime/os/Unlinker.h"

#include "runtime/log/SlogHelper.h"

#include <unistd.h>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>

namespace orv::os {

Unlinker::~Unlinker() {
    if (m_path.empty()) return;
    if (::unlink(m_path.c_str()) == 0) return;
    if (errno == ENOENT && !m_reportMissing) return;
    ORV_LOG(2) << "orv::os::Unlinker: Can't unlink file=" << boost::filesystem::path(m_path) << ": "
               << std::strerror(errno);
}

}  // namespace orv::os
