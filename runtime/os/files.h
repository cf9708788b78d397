// Descriptor flags, modes and owners.
#ifndef ORV_OS_FILES_H
#define ORV_OS_FILES_H

#include <sys/types.h>
#include <boost/filesystem/path.hpp>

namespace orv::os {

bool setNonBlock(int fd);
// Both log and return false with errno kept on failure.
bool chmod(int fd, unsigned mode);
bool chmod(boost::filesystem::path const& path, unsigned mode);
bool chown(int fd, uid_t uid, gid_t gid);
bool chown(boost::filesystem::path const& path, uid_t uid, gid_t gid);

namespace config {
// The directory a service changes to at start.
extern char const* const defaultDir;
}  // namespace config

}  // namespace orv::os

#endif
