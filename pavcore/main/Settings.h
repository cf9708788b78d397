// The start-up settings: the SQLite library of the process, HOME and the paths derived from it,
// the package version from the manifest, and the key-negotiation server's certificate.
#ifndef PAV_MAIN_SETTINGS_H
#define PAV_MAIN_SETTINGS_H

#include "pavcore/main/Main.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace orv::db {
class Sqlite3;
}

namespace pav::main {

class Main::Settings {
public:
    // Throws pav::core::init_error for an unset HOME, a path that is not absolute, a manifest
    // without a package version and a certificate file that can't be loaded.
    explicit Settings(orv::main::Config const& config);
    ~Settings();
    Settings(Settings const&) = delete;
    Settings& operator=(Settings const&) = delete;

    orv::db::Sqlite3& sqlite() const { return *m_sqlite; }

    // The package version a.b.c.d of the manifest text, as a·2^48 + b·2^32 + c·2^16 + d; throws
    // pav::device::invalid_format.
    static std::uint64_t parsePackageVersion(std::string const& manifest);
    // Path join: "/" between the two unless one side already has it; an empty right part adds nothing.
    static boost::filesystem::path join(boost::filesystem::path const& left, boost::filesystem::path const& right);

private:
    std::unique_ptr<orv::db::Sqlite3> m_sqlite;

public:
    boost::filesystem::path m_home;
    boost::filesystem::path m_privatePpsDir;
    boost::filesystem::path m_masterDbPath;
    boost::filesystem::path m_channelsDir;
    std::uint64_t m_packageVersion = 0;
};

}  // namespace pav::main

#endif
