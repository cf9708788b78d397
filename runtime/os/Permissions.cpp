#include "runtime/os/Permissions.h"

#include "runtime/os/OpenFile.h"
#include "runtime/os/files.h"
#include "runtime/os/users.h"

#include <ostream>

namespace orv::os {

namespace {
bool keepsOwner(Permissions const& p) { return p.m_uid == UINT32_MAX && p.m_gid == UINT32_MAX; }
}  // namespace

Permissions::Permissions(std::uint32_t mode, std::string const& user, std::string const& group)
    : m_mode(mode), m_uid(getUidByName(user)), m_gid(getGidByName(group)) {}

bool Permissions::apply(int fd) const {
    if (!chmod(fd, m_mode)) return false;
    return keepsOwner(*this) || chown(fd, m_uid, m_gid);
}

bool Permissions::apply(OpenFile const& file) const { return apply(file.fd()); }

bool Permissions::applyToPath(std::string const& path) const {
    boost::filesystem::path target(path);
    if (!chmod(target, m_mode)) return false;
    return keepsOwner(*this) || chown(target, m_uid, m_gid);
}

std::ostream& operator<<(std::ostream& out, Permissions const& p) {
    std::ios_base::fmtflags flags = out.flags();
    out << "orv::os::Permissions[uid=" << p.m_uid << " gid=" << p.m_gid << " mode=" << std::oct << p.m_mode << "]";
    out.flags(flags);
    return out;
}

}  // namespace orv::os
