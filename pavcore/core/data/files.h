// File-system side of the stored data: per-record directories, stored picture names, handles.
#ifndef PAV_DATA_FILES_H
#define PAV_DATA_FILES_H

#include <boost/filesystem/path.hpp>

#include <string>

namespace orv::os {
class Permissions;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data::files {

// Replaces whatever is at path by an empty directory; throws boost::filesystem::filesystem_error.
// Refuses "/" and the home directory itself.
void recreateDirectory(boost::filesystem::path const& path, orv::os::Permissions const& permissions);
// Keeps an existing directory's content and sets its permissions; otherwise recreateDirectory.
void createAutoReceiveDirectory(boost::filesystem::path const& path, orv::os::Permissions const& permissions);
// Deletes the entries of directory that are not named after an idColumn value of table.
// table and idColumn are the caller's constant names. Logs failures; never throws.
void removeOrphans(db::MasterDb& database, std::string const& table, std::string const& idColumn,
                   boost::filesystem::path const& directory);
// The stored file name of a picture: the first 4 SHA-1 bytes, big-endian, as signed decimal.
std::string hashName(std::string const& text);
// Appends base64(SHA-256(first + "/" + second)) to handle; false when no digest.
bool generateHandle(long long first, long long second, std::string& handle);

namespace detail {
// True for the paths no recursive delete may touch: empty, "/" and the home directory.
bool isProtectedPath(boost::filesystem::path const& path);
}  // namespace detail

}  // namespace pav::data::files

#endif
