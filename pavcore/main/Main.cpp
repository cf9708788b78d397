#include "pavcore/main/Main.h"

#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/device/WmidClient.h"
#include "pavcore/main/DbSetup.h"
#include "pavcore/main/Settings.h"
#include "runtime/device/Properties.h"
#include "runtime/device/exceptions.h"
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

// The device's model name for the channels services; empty when the properties can't be read.
std::string deviceModel() {
    try {
        return orv::device::Properties().m_modelName;
    } catch (orv::device::read_error const& e) {
        MAIN_LOG(3) << "No device model for the channels client: " << e.what();
        return std::string();
    }
}

channels::ChannelVazozizur::Config channelsConfig(orv::main::Config const& config) {
    return channels::ChannelVazozizur::Config{
        config.get<std::string>("channels.urlPrefix", 6),
        config.get<std::string>("channels.hypeUrlPrefix", 6),
        boost::posix_time::seconds(config.get<unsigned>("channels.responseTimeout", 6)),
        config.get<std::uint32_t>("channels.maxResponseSize", 6),
        orv::os::Permissions(config.get<oct<unsigned>>("channels.files.mode", 6), UINT32_MAX, UINT32_MAX),
        config.get<std::uint32_t>("channels.maxCachedPosts", 6),
        config.get<bool>("channels.verifyCertificate", 6),
        deviceModel(),
        config.get<std::uint32_t>("channels.maxImageSize", 6)};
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

    data::Profile& profile = m_dbSetup->profile();
    m_uiVazozizur = std::make_unique<core::UiVazozizur>([](std::string const&, std::string const&) {});
    m_profileVazozizur = std::make_unique<channels::ProfileVazozizur>(
        m_multi, boost::posix_time::seconds(config.get<unsigned>("bus.responseTimeout", 6)),
        config.get<std::uint32_t>("bus.maxResponseSize", 6), config.get<std::string>("bus.urlPrefix", 6),
        config.get<bool>("bus.verifyCertificate", 6), profile);
    m_wmid = std::make_unique<device::WmidClient>(loop);
    device::WmidClient& wmid = *m_wmid;
    // No file may be sent as a channel picture until the file-transfer manager's whitelist is built.
    m_channels = std::make_unique<channels::ChannelVazozizur>(
        m_dbSetup->masterDb(), profile, m_multi, *m_uiVazozizur, nullptr, nullptr, *m_profileVazozizur,
        [](std::string const&) {
            errno = EACCES;
            return -1;
        },
        channelsConfig(config),
        [&wmid](channels::ChannelVazozizur::TokenCompletion const& c) { return wmid.getChannelsToken(c); },
        [&wmid](channels::ChannelVazozizur::TokenCompletion const& c) { return wmid.getHypeToken(c); },
        boost::posix_time::minutes(5));

    if (profile.setupState() == data::SetupState::Success) {
        MAIN_LOG(4) << "PAV setup complete";
        m_channels->refreshTokens();
    } else {
        MAIN_LOG(4) << "PAV setup not complete";
    }
    if (profile.isBlocked) MAIN_LOG(1) << "Blocked by PAV Server request; all outbound traffic will fail";
    MAIN_LOG(5) << "Constructed";
}

Main::~Main() {
    m_channels.reset();
    m_profileVazozizur.reset();
    m_wmid.reset();
    m_dbSetup->bindExplicitAck(nullptr);
}

std::unique_ptr<Main> newMain(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name) {
    return std::unique_ptr<Main>(new Main(loop, config, name, [](int status) { std::exit(status); }));
}

}  // namespace pav::main
