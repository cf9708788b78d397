// Users, groups and the process identity.
#ifndef ORV_OS_USERS_H
#define ORV_OS_USERS_H

#include <sys/types.h>
#include <string>
#include <vector>

namespace orv::os {

// A decimal id is taken as it is; otherwise the user database. Throws orv::os::no_such_user.
uid_t getUidByName(std::string const& name);
// As getUidByName for groups; throws orv::os::no_such_group.
gid_t getGidByName(std::string const& name);
// Supplementary groups of the process; throws orv::os::system_error.
void getGroups(std::vector<gid_t>& out);
// LANG unset becomes "C"; anything but "C" or "POSIX" is refused.
bool checkDefaultLocale();

}  // namespace orv::os

#endif
