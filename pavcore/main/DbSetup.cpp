#include "pavcore/main/DbSetup.h"

#include "pavcore/core/data/ContactKey.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/main/Settings.h"
#include "pavcore/metrics/Emitter.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/device/readers.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/pin/Pin.h"
#include "runtime/pps/Path.h"

#include <boost/filesystem/operations.hpp>

namespace pav::main {

namespace {

using boost::filesystem::path;
using orv::main::oct;

// The salt is a secret of the deployment: read without the configuration's value log line.
std::string contactKeySalt(orv::main::Config const& config) {
    auto found = config.find(data::ContactKey::saltConfigKey);
    if (found == config.end() || found->second.empty()) throw orv::main::not_found(data::ContactKey::saltConfigKey);
    return found->second.as<std::string>();
}

}  // namespace

char const* const Main::DbSetup::deviceInfoPath = "/pps/system/nvram/deviceinfo";
char const* const Main::DbSetup::osVersionPath = "/etc/os.version";

Main::DbSetup::DbSetup(Settings const& settings, orv::main::Config const& config, orv::io::Clock const& clock,
                       metrics::Emitter const& metrics, ExitFunction exitFunction)
    : m_exitFunction(std::move(exitFunction)), m_masterDbPath(settings.m_masterDbPath) {
    db::MasterDb::Config dbConfig;
    dbConfig.maxConversations = config.get<unsigned>("database.master.config.maxConversations", 6);
    dbConfig.maxMessages = config.get<unsigned>("database.master.config.maxMessages", 6);
    dbConfig.maxParticipants = config.get<unsigned>("database.master.config.maxParticipants", 6);
    dbConfig.maxRegisteredApps = config.get<unsigned>("database.master.config.maxRegisteredApps", 6);
    dbConfig.maxContacts = config.get<unsigned>("database.master.config.maxContacts", 6);
    dbConfig.maxWm10VcardSize = config.get<unsigned>("fileTransfer.receive.auto.maxSize", 6) / 1024;
    dbConfig.maxWmosVcardSize = config.get<unsigned>("fileTransfer.transmit.maxWMOSVcardSize", 6);
    dbConfig.channelsDataDirectory = settings.m_channelsDir.string();
    dbConfig.channelsDirectoryPermissions =
        orv::os::Permissions(config.get<oct<unsigned>>("channels.directory.mode", 6), UINT32_MAX, UINT32_MAX);
    path const autoReceive = config.get<path>("fileTransfer.receive.auto.directory", 6);
    dbConfig.autoReceiveDirectory = Settings::join(settings.m_home, autoReceive).string();
    // A bad value is the configuration's fault, never the store's: checked before anything is opened.
    dbConfig.validate();

    try {
        m_masterDb.reset(new db::MasterDb(settings.sqlite(), m_masterDbPath.string(), dbConfig, clock));
        m_idGenerator.reset(new data::IdGenerator(*m_masterDb));
        orv::pin::Pin const devicePin = orv::device::readDeviceInfoPin(orv::pps::Path(deviceInfoPath));
        std::string const defaultGuid = config.get<std::string>("core.defaultGuid", 6);
        std::string const forcedGuid = config.get<std::string>("core.forcedGuid", 6);
        std::string const osVersion = orv::device::readOsVersion(zel::sysroot::path(osVersionPath));
        std::uint64_t const packageVersion = settings.m_packageVersion;

        auto appFilter = [this](std::string const& dname) { return m_appFilter && m_appFilter(dname); };
        auto wipeExit = [this](int status) { prv_wipeExitFunction(status); };
        auto beforeWipe = [&metrics] { metrics.wipe(metrics::Emitter::WipeReason::ProfileFailed); };
        auto changed = [this](data::Profile const& profile) {
            if (m_profileChanged) m_profileChanged(profile);
        };

        std::string journal = m_masterDbPath.string() + "-journal";
        std::vector<std::string> wipeFiles{
            m_masterDbPath.string(),
            journal,
            Settings::join(settings.m_home, autoReceive).string(),
            Settings::join(settings.m_home, config.get<path>("fileTransfer.staging.directory", 6)).string(),
            Settings::join(settings.m_home, config.get<path>("avatar.path", 6)).string(),
        };
        m_profile.reset(new data::Profile(*m_masterDb, devicePin, defaultGuid, forcedGuid, osVersion, packageVersion,
                                          appFilter, wipeExit, wipeFiles, beforeWipe, changed, contactKeySalt(config)));
    } catch (orv::db::db_error const& e) {
        m_profile.reset();
        m_idGenerator.reset();
        m_masterDb.reset();
        // Busy, locked, I/O, read-only: nothing is known about the content, so it stays.
        if (orv::db::isTransient(e.resultCode())) {
            ORV_LOG(2) << "[STARTUP] Failed to setup db objects; leaving PAV db in place: " << e.what();
            throw;
        }
        ORV_LOG(1) << "[STARTUP] Failed to setup db objects: " << e.what();
        ORV_LOG(4) << "[STARTUP] Removing PAV db and stopping pavcore" << e.what();
        prv_removeStore();
        metrics.wipe(metrics::Emitter::WipeReason::SetupFailed);
        m_exitFunction(0);
        throw;
    }
}

Main::DbSetup::~DbSetup() = default;

void Main::DbSetup::prv_removeStore() {
    for (std::string const& file : {m_masterDbPath.string(), m_masterDbPath.string() + "-journal"}) {
        try {
            boost::filesystem::remove(file);
        } catch (boost::filesystem::filesystem_error const& e) {
            ORV_LOG(2) << "[STARTUP] Error deleting PAV data file: " << e.what();
            throw;
        }
    }
}

void Main::DbSetup::prv_wipeExitFunction(int status) {
    if (m_explicitAck) m_explicitAck();
    m_exitFunction(status);
}

}  // namespace pav::main
