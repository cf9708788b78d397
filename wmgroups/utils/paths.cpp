#include "wmgroups/utils/paths.h"

#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstring>

namespace tuq::utils::paths {

std::string const tag = "TUQ::utils::paths::";
std::string const avatarDir = "avatar";
std::string const pictureExtension = ".jpg";
std::string const temporaryExtension = ".temp";

std::string createAndReturnPhotosDir(std::string const& base, orv::os::Permissions const& permissions,
                                     std::string const& subName) {
    boost::filesystem::path const dir = boost::filesystem::path(base) / subName;
    boost::system::error_code error;
    if (boost::filesystem::is_directory(dir, error)) return dir.string();
    bool const baseExisted = boost::filesystem::exists(base, error);
    boost::filesystem::create_directories(dir, error);
    if (error) {
        ORV_LOG(2) << tag << "createAndReturnPhotosDir: can't create sub-directory " << dir.string() << " - "
                   << error.message();
        return std::string();
    }
    if (!baseExisted && !permissions.applyToPath(base)) {
        ORV_LOG(2) << tag << "createAndReturnPhotosDir: can't set permissions on " << base << " - "
                   << std::strerror(errno);
        return std::string();
    }
    if (!permissions.applyToPath(dir.string())) {
        ORV_LOG(2) << tag << "createAndReturnPhotosDir: can't set permissions on " << dir.string() << " - "
                   << std::strerror(errno);
        return std::string();
    }
    return dir.string();
}

std::string avatarPath(std::string const& base, orv::os::Permissions const& permissions, std::string const& name,
                       bool temporary) {
    std::string const dir = createAndReturnPhotosDir(base, permissions, avatarDir);
    if (dir.empty()) return dir;
    return (boost::filesystem::path(dir) / (name + (temporary ? temporaryExtension : pictureExtension))).string();
}

std::string groupPhotosDir(std::string const& base, orv::os::Permissions const& permissions, std::uint32_t groupId) {
    return createAndReturnPhotosDir(base, permissions, std::to_string(groupId));
}

}  // namespace tuq::utils::paths
