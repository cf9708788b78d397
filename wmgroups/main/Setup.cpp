#include "wmgroups/main/Setup.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/os/OpenFile.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"

#include <boost/filesystem/path.hpp>
#include <boost/regex.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tuq::main {

namespace {

using boost::filesystem::path;
using orv::main::oct;

char const st_versionExpression[] = "^Package-Version:\\s*([0-9]{1,5}.[0-9]{1,5}.[0-9]{1,5}.[0-9]{1,5})\\s*$";

std::string joined(std::string const& directory, std::string const& name) { return (path(directory) / name).string(); }

}  // namespace

unsigned readUnsigned(orv::main::Config const& config, std::string const& key) { return config.get<unsigned>(key, 6); }

orv::os::Permissions readPermissions(orv::main::Config const& config, std::string const& key) {
    return orv::os::Permissions(config.get<oct<unsigned>>(key, 6), ::geteuid(), ::getegid());
}

void applyDatabasePermissions(orv::os::Permissions const& permissions, std::string const& path) {
    if (permissions.applyToPath(path)) return;
    int const error = errno;
    ORV_LOG(2) << "TUQ::main::Main: Can't set " << permissions << " on " << utils::file::QuotedPath{path}
               << std::strerror(error);
    throw utils::fatal_startup_error("Can't set master database permissions");
}

Setup::Setup(orv::main::Config const& config)
    : m_sqlite(),
      m_clientVersion(readUnsigned(config, "core.clientVersion")),
      m_serviceBookCreate(config.get<bool>("qmt.service_book.create", 6)),
      m_serviceBookGuids(config.get<std::vector<std::string>>("qmt.service_book.guid", 6)),
      m_serviceBookPermissions(config.get<oct<unsigned>>("qmt.service_book.mode", 6), UINT32_MAX, UINT32_MAX),
      m_serviceBookMaxDelay(readUnsigned(config, "qmt.service_book.maxRetryDelay")),
      m_reportedErrors(config.get<std::vector<std::string>>("qmt.error", 6)) {
    ORV_LOG(5) << "Setup: wmgroups starting up";

    std::string dataDir = config.get<std::string>("data.dir", 6);
    if (!expandHome(dataDir)) throw utils::fatal_startup_error("Failed to normalize data.dir");
    m_dataDir = dataDir;
    m_databasePath = joined(dataDir, config.get<std::string>("database.filename", 6));
    ORV_LOG(6) << "Setup: database = " << path(m_databasePath);
    m_photosDirectory = joined(dataDir, "photos");
    ORV_LOG(6) << "Setup: photos directory = " << path(m_photosDirectory);

    std::string privateDir = config.get<std::string>("pps.private.dir", 6);
    if (!expandHome(privateDir)) throw utils::fatal_startup_error("Failed to normalize private.pps.dir");
    m_proxyPath = joined(privateDir, config.get<std::string>("pps.proxy.name", 6));
    ORV_LOG(6) << "Setup: QMT Proxy = " << path(m_proxyPath);

    m_profilePath = config.get<std::string>("pps.profile.path", 6);
    ORV_LOG(6) << "Setup: PAV Profile = " << path(m_profilePath);

    // A failed expansion shows as the read failure below.
    std::string manifestPath = config.get<std::string>("core.manifest.path", 6);
    (void)expandHome(manifestPath);
    std::string manifest;
    if (!orv::os::readFile(manifestPath, manifest)) {
        int const error = errno;
        throw utils::fatal_startup_error("failed to read Package-Version from " + manifestPath + ": " +
                                         std::strerror(error));
    }
    boost::smatch match;
    if (!boost::regex_search(manifest, match, boost::regex(st_versionExpression, boost::regex::perl)))
        throw utils::fatal_startup_error(std::string("failed to parse Package-Version: ") + st_versionExpression);
    m_packageVersion = match[1].str();
    ORV_LOG(5) << "Setup: package version = " << m_packageVersion;
}

bool Setup::expandHome(std::string& text) {
    static std::string const variable = "$HOME";
    if (text.compare(0, variable.size(), variable) == 0) {
        if (m_home.empty()) {
            char const* home = std::getenv("HOME");
            if (!home) {
                ORV_LOG(2) << "$HOME undefined, referenced in" << path(text);
                return false;
            }
            m_home = home;
            ORV_LOG(7) << "$HOME = " << m_home;
        }
        text.replace(0, variable.size(), m_home);
    }
    path rebuilt;
    for (path const& element : path(text)) {
        if (element != ".") rebuilt /= element;
    }
    text = rebuilt.string();
    if (!rebuilt.has_root_directory()) {
        ORV_LOG(2) << path(text) << " is not absolute";
        return false;
    }
    return true;
}

}  // namespace tuq::main
