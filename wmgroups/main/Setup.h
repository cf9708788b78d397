// The start-up settings of wmgroups: the configuration turned into checked paths and values before
// any component is built.
#ifndef TUQ_MAIN_SETUP_H
#define TUQ_MAIN_SETUP_H

#include "runtime/db/Sqlite3.h"
#include "runtime/os/Permissions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::main {
class Config;
}

namespace tuq::main {

class Setup {
public:
    // Throws utils::fatal_startup_error or orv::main::not_found.
    explicit Setup(orv::main::Config const& config);

    // A leading "$HOME" replaced by the environment's HOME, "." elements dropped; false (logged)
    // when HOME is unset or the result is not absolute.
    bool expandHome(std::string& path);

    orv::db::Sqlite3 m_sqlite;
    std::string m_dataDir;
    std::string m_databasePath;
    unsigned m_clientVersion = 0;
    std::string m_photosDirectory;
    bool m_serviceBookCreate = true;
    std::vector<std::string> m_serviceBookGuids;
    orv::os::Permissions m_serviceBookPermissions;
    unsigned m_serviceBookMaxDelay = 0;
    std::vector<std::string> m_reportedErrors;
    std::string m_home;
    std::string m_proxyPath;
    std::string m_profilePath;
    std::string m_packageVersion;
};

// Typed reads at severity 6; both throw orv::main::not_found for a key without a value.
unsigned readUnsigned(orv::main::Config const& config, std::string const& key);
// The key's mode with the effective user and group of the process.
orv::os::Permissions readPermissions(orv::main::Config const& config, std::string const& key);
// Gives the database file its mode and owner; logs and throws utils::fatal_startup_error when it
// cannot.
void applyDatabasePermissions(orv::os::Permissions const& permissions, std::string const& path);

}  // namespace tuq::main

#endif
