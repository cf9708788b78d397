#include "runtime/os/users.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/os/exceptions.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace orv::os {

namespace {

// True with the value when the whole name is decimal digits that fit.
bool decimalId(std::string const& name, unsigned long& value) {
    if (name.empty()) return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    errno = 0;
    unsigned long v = std::strtoul(name.c_str(), nullptr, 10);
    if (errno == ERANGE || v > UINT_MAX) return false;
    value = v;
    return true;
}

}  // namespace

uid_t getUidByName(std::string const& name) {
    unsigned long id;
    if (decimalId(name, id)) return static_cast<uid_t>(id);
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    int code = getpwnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found);
    if (code != 0) {
        ORV_LOG(4) << "orv::os::getUidByName: Error while searching for user=" << name << ": " << std::strerror(code);
        found = nullptr;
    }
    if (!found) throw no_such_user(name);
    return found->pw_uid;
}

gid_t getGidByName(std::string const& name) {
    unsigned long id;
    if (decimalId(name, id)) return static_cast<gid_t>(id);
    group entry{};
    group* found = nullptr;
    char buffer[1024];
    int code = getgrnam_r(name.c_str(), &entry, buffer, sizeof buffer, &found);
    if (code != 0) {
        ORV_LOG(4) << "orv::os::getGidByName: Error while searching for group=" << name << ": " << std::strerror(code);
        found = nullptr;
    }
    if (!found) throw no_such_group(name);
    return found->gr_gid;
}

void getGroups(std::vector<gid_t>& out) {
    long max = sysconf(_SC_NGROUPS_MAX);
    if (max <= 0) {
        ORV_LOG(4) << "orv::os::getGroups: NGROUPS_MAX is zero on this system!";
        out.clear();
        throw system_error(EINVAL);
    }
    out.resize(static_cast<std::size_t>(max));
    int n = getgroups(static_cast<int>(out.size()), out.data());
    if (n < 0) {
        int saved = errno;
        ORV_LOG(6) << "orv::os::getGroups: getgroups() failed: " << std::strerror(saved);
        out.clear();
        throw system_error(saved);
    }
    out.resize(static_cast<std::size_t>(n));
}

bool checkDefaultLocale() {
    char const* lang = std::getenv("LANG");
    if (!lang) {
        ORV_LOG(5) << "orv::os::checkDefaultLocale(): Setting default locale by setting environment variable LANG=C "
                      "since LANG was not set";
        if (setenv("LANG", "C", 0) != 0) {
            ORV_LOG(2) << "orv::os::checkDefaultLocale(): Couldn't set environment variable LANG=C: "
                       << std::strerror(errno);
            return false;
        }
        return true;
    }
    std::string value(lang);
    if (value == "C" || value == "POSIX") return true;
    ORV_LOG(2) << "orv::os::checkDefaultLocale(): Cowardly refusing to change LANG=" << value
               << " environment variable that is not \"C\" or \"POSIX\"";
    return false;
}

}  // namespace orv::os
