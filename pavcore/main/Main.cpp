#include "pavcore/main/Main.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/main/DbSetup.h"
#include "pavcore/main/Settings.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/Path.h"

#include <boost/filesystem/path.hpp>

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pav::main {

namespace {

using boost::filesystem::path;
using orv::main::oct;

#define MAIN_LOG(severity) ORV_LOG(severity) << "pav::main::Main: "

orv::http::Multi::Options multiOptions(orv::main::Config const& config) {
    orv::http::Multi::Options options;
    options.m_maxConnects = config.get<unsigned>("http.maxCachedConnections", 6);
    return options;
}

// A PPS object of the service: the directory key and the name key joined, then validated.
orv::pps::Path ppsPath(orv::main::Config const& config, std::string const& directoryKey, std::string const& nameKey) {
    return orv::pps::Path(config.get<path>(directoryKey, 6) / config.get<path>(nameKey, 6));
}

}  // namespace

Main::Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const&, ExitFunction exitFunction)
    : m_loop(loop),
      m_settings(new Settings(config)),
      m_metrics(m_settings->m_packageVersion),
      m_dbSetup(new DbSetup(*m_settings, config, m_metrics, std::move(exitFunction))),
      m_random(crypto::keystead::makeContext()),
      m_curl(),
      m_multi(m_curl, loop, multiOptions(config)),
      // Deleting a conversation from the messages application waits for the conversation manager.
      m_navigator(
          loop, [](std::string const&) {}, orv::pps::Path("/pps/services/navigator/control")) {
    // The PPS objects served to the UI and the profile's object: their paths are checked here,
    // where their servers are built.
    ppsPath(config, "pps.dir", "pps.profile.name");
    ppsPath(config, "pps.dir", "pps.pav.name");
    ppsPath(config, "pps.dir", "pps.platform.name");
    ppsPath(config, "pps.dir", "pps.internal.name");

    orv::os::Permissions const databasePermissions(config.get<oct<unsigned>>("database.master.mode", 6), geteuid(),
                                                   getegid());
    std::string const databasePath = m_settings->m_masterDbPath.string();
    if (!databasePermissions.applyToPath(databasePath)) {
        int const error = errno;
        ORV_LOG(2) << "Can't set " << databasePermissions << " on \"" << databasePath << "\"" << std::strerror(error);
        throw std::runtime_error("Can't set master database permissions");
    }

    m_navigator.connect();

    data::Profile const& profile = m_dbSetup->profile();
    if (profile.setupState() == data::SetupState::Success)
        MAIN_LOG(4) << "PAV setup complete";
    else
        MAIN_LOG(4) << "PAV setup not complete";
    if (profile.isBlocked) MAIN_LOG(1) << "Blocked by PAV Server request; all outbound traffic will fail";
    MAIN_LOG(5) << "Constructed";
}

Main::~Main() { m_dbSetup->bindExplicitAck(nullptr); }

std::unique_ptr<Main> newMain(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name) {
    return std::unique_ptr<Main>(new Main(loop, config, name, [](int status) { std::exit(status); }));
}

}  // namespace pav::main
