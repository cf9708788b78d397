// A validated PPS object path.
#ifndef ORV_PPS_PATH_H
#define ORV_PPS_PATH_H

#include <boost/filesystem/path.hpp>
#include <string>

namespace orv::pps {

class Path {
public:
    // Throws orv::pps::invalid_path.
    Path(boost::filesystem::path const& path);  // NOLINT: paths convert implicitly, as strings do
    Path(std::string const& path) : Path(boost::filesystem::path(path)) {}  // NOLINT
    Path(char const* path) : Path(boost::filesystem::path(path)) {}         // NOLINT

    std::string const& path() const { return m_path; }
    std::string const& name() const { return m_name; }

private:
    std::string m_path;
    std::string m_name;
};

}  // namespace orv::pps

#endif
