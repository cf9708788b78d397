#include "runtime/pps/Path.h"

#include "runtime/pps/exceptions.h"

namespace orv::pps {

Path::Path(boost::filesystem::path const& path) : m_path(path.string()) {
    if (m_path.find("/pps/") == std::string::npos || m_path.back() == '/') throw invalid_path(m_path, "");
    if (m_path.front() != '/') throw invalid_path(m_path, "is not absolute");
    if (m_path.find_first_of("@?") != std::string::npos) throw invalid_path(m_path, "contains invalid characters");
    m_name = m_path.substr(m_path.rfind('/') + 1);
}

}  // namespace orv::pps
