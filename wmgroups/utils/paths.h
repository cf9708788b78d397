// Directories and file names of group pictures and avatars.
#ifndef TUQ_UTILS_PATHS_H
#define TUQ_UTILS_PATHS_H

#include "runtime/os/Permissions.h"

#include <cstdint>
#include <string>

namespace tuq::utils::paths {

extern std::string const tag;
extern std::string const avatarDir;
extern std::string const pictureExtension;
extern std::string const temporaryExtension;

// base/subName, made when missing; empty on failure.
std::string createAndReturnPhotosDir(std::string const& base, orv::os::Permissions const& permissions,
                                     std::string const& subName);
std::string avatarPath(std::string const& base, orv::os::Permissions const& permissions, std::string const& name,
                       bool temporary);
std::string groupPhotosDir(std::string const& base, orv::os::Permissions const& permissions, std::uint32_t groupId);

}  // namespace tuq::utils::paths

#endif
