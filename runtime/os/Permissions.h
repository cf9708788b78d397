#ifndef ORV_OS_PERMISSIONS_H
#define ORV_OS_PERMISSIONS_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::os {

struct OpenFile;

// A mode and an owner to apply to a file; uid and gid both -1 leave the owner alone.
class Permissions {
public:
    Permissions(std::uint32_t mode, std::uint32_t uid, std::uint32_t gid) : m_mode(mode), m_uid(uid), m_gid(gid) {}
    // Throws orv::os::no_such_user or orv::os::no_such_group.
    Permissions(std::uint32_t mode, std::string const& user, std::string const& group);

    bool apply(int fd) const;
    bool apply(OpenFile const& file) const;
    bool applyToPath(std::string const& path) const;

    std::uint32_t m_mode;
    std::uint32_t m_uid;
    std::uint32_t m_gid;
};

std::ostream& operator<<(std::ostream& out, Permissions const& permissions);

}  // namespace orv::os

#endif
