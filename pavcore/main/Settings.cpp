#include "pavcore/main/Settings.h"

#include "crypto/key_nego/ServerCertificate.h"
#include "pavcore/core/core/exceptions.h"
#include "pavcore/device/exceptions.h"
#include "pavcore/main/expandPathVariables.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/os/OpenFile.h"

#include <boost/regex.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pav::main {

namespace {

using boost::filesystem::path;

char const versionName[] = "Package-Version";
std::string const versionPattern =
    std::string("^") + versionName + ":\\s*([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})\\s*$";

}  // namespace

Main::Settings::Settings(orv::main::Config const& config) : m_sqlite(new orv::db::Sqlite3()) {
    m_home = "$HOME";
    m_privatePpsDir = config.get<path>("pps.private.dir", 6);
    char const* home = std::getenv("HOME");
    ORV_LOG(5) << "[STARTUP] $HOME = " << (home ? home : "not set");
    expandPathVariables(m_home, "HOME");
    expandPathVariables(m_privatePpsDir, "HOME");
    path manifestPath = config.get<path>("core.manifest.path", 6);
    expandPathVariables(manifestPath, "HOME");
    m_masterDbPath = join(m_home, config.get<path>("database.master.filename", 6));
    m_channelsDir = join(m_home, config.get<path>("channels.directory", 6));

    std::string manifest;
    if (!orv::os::readFile(manifestPath.string(), manifest)) {
        int const error = errno;
        throw core::init_error("failed to read " + std::string(versionName) + " from " + manifestPath.string() + ": " +
                               std::strerror(error));
    }
    try {
        m_packageVersion = parsePackageVersion(manifest);
    } catch (device::exception const& e) {
        throw core::init_error("failed to read " + std::string(versionName) + ": " + e.what());
    }

    // The key-negotiation server this deployment talks to; none configured leaves it unknown.
    path certificate = config.get<path>("keynego.serverCertificate", 6);
    if (!certificate.empty()) {
        expandPathVariables(certificate, "HOME");
        if (!key_nego::loadServerCertificate(certificate.string()))
            throw core::init_error("failed to load the key negotiation server certificate from " +
                                   certificate.string());
    }
}

Main::Settings::~Settings() = default;

std::uint64_t Main::Settings::parsePackageVersion(std::string const& manifest) {
    boost::smatch match;
    if (!boost::regex_search(manifest, match, boost::regex(versionPattern, boost::regex::perl)))
        throw device::invalid_format("no matches found for: " + versionPattern);
    std::uint64_t version = 0;
    for (int part = 1; part <= 4; ++part) {
        unsigned long const number = std::stoul(match[part].str());
        if (number > 0xFFFF)
            throw device::invalid_format(match[part].str() + " in " + versionName + " exceeds the max value of 65535");
        version = (version << 16) | number;
    }
    return version;
}

path Main::Settings::join(path const& left, path const& right) {
    std::string const l = left.string();
    std::string const r = right.string();
    if (r.empty()) return left;
    if (l.empty() || l.back() == '/' || r.front() == '/') return path(l + r);
    return path(l + "/" + r);
}

}  // namespace pav::main
