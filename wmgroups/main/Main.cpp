#include "wmgroups/main/Main.h"

#include "protocol/qmt/wmio/service_record.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/pps/Path.h"
#include "wmgroups/core/QmtProxyCallbacks.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/device/NonStandardCommands.h"
#include "wmgroups/device/PpsProfileSubscriber.h"
#include "wmgroups/device/PpsServer.h"
#include "wmgroups/device/readDeviceProfile.h"
#include "wmgroups/main/ProxyRoad.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <unistd.h>

namespace tuq::main {

namespace {

char const st_tag[] = "TUQ::main::Main";

}  // namespace

Main::Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const&)
    : m_loop(loop),
      m_profiler("Main", false),
      m_setup(std::make_unique<Setup>(config)),
      m_profile(device::readDeviceProfile()),
      m_metrics(
          std::make_unique<device::CclClient>("wmgroups", m_setup->m_packageVersion, m_profile,
                                              [this](std::uint32_t groupId) { return prv_getGroupName(groupId); })) {
    m_deviceState = std::make_unique<device::DeviceStateManager>(
        m_loop, orv::pps::Path(config.get<std::string>("pps.navigatorstate.path", 6)),
        orv::os::Permissions(0640, ::getuid(), ::getgid()));
    m_deviceState->m_memoryLevel = 999;
    database::DatabaseManager::Collaborators collaborators;
    collaborators.metricsEmitter = [this](std::uint32_t kind, orv::pin::Pin const& pin, std::string const& name,
                                          boost::optional<std::string> const& path) {
        m_metrics->emitContactEvent(static_cast<metrics::Emitter::TuqEvent::type>(kind), pin, name, path);
    };
    bool const ignoreMismatch = config.get<bool>("core.ignoreDatabaseMismatch", 6);
    collaborators.photosDirectory = m_setup->m_photosDirectory;
    collaborators.photoPermissions = readPermissions(config, "photo.dirmode");
    m_database = std::make_unique<database::DatabaseManager>(
        m_setup->m_sqlite, m_profile, m_setup->m_databasePath, ignoreMismatch, readPermissions(config, "database.mode"),
        database::DatabaseManager::Clock(), std::move(collaborators));

    m_mccStatus = std::make_unique<device::MccStatus>(config.get<std::string>("pps.radio.path", 6),
                                                      config.get<std::string>("pps.network.path", 6));
    m_deviceNotifier = std::make_unique<device::DeviceNotifier>(m_loop);

    ServiceBook::Settings book;
    book.create = m_setup->m_serviceBookCreate;
    book.guids = m_setup->m_serviceBookGuids;
    book.permissions = m_setup->m_serviceBookPermissions;
    book.maxDelay = m_setup->m_serviceBookMaxDelay;
    book.directory = orv::qmt::wmio::service_record::directory;
    m_serviceBook = std::make_unique<ServiceBook>(book, [this](std::function<void()> action, unsigned seconds) {
        m_loop.scheduleOnce(action, "Service Book", boost::posix_time::seconds(seconds));
    });
    ORV_LOG(5) << st_tag << ": Creating service records";
    prv_createServiceRecords(readUnsigned(config, "qmt.service_book.initialRetryDelay"));
    ORV_LOG(5) << st_tag << ": Initializing Device State Manager";
    m_deviceState->connect();

    m_profileSubscriber = std::make_unique<device::PpsProfileSubscriber>(
        m_loop, orv::pps::Path(m_setup->m_profilePath), orv::os::Permissions(0640, ::getuid(), ::getgid()), m_profile,
        [this](unsigned changes) { prv_profileChanged(changes); });
    m_chatTextHook = std::make_unique<core::ChatTextHook>(*m_database, m_setup->m_home);

    // The road to the server through the messaging core; it sends once the core's Hello came back.
    ProxyRoad::Settings proxy;
    proxy.path = m_setup->m_proxyPath;
    proxy.unsentRetryTimeout = config.get<std::uint64_t>("connections.unsentRetryTimeout", 6);
    proxy.sentRetryTimeout = config.get<std::uint64_t>("connections.sentQMTProxyRetryTimeout", 6);
    proxy.maxRetries = readUnsigned(config, "connections.maxUnackedRetries");
    m_proxyCallbacks = std::make_unique<core::QmtProxyCallbacks>();
    m_proxyRoad = std::make_unique<ProxyRoad>(m_loop, proxy, *m_database, *m_proxyCallbacks);
    m_requestManager =
        std::make_unique<core::RequestManager>(*this, m_profile, config.get<bool>("core.ignoreServiceReady", 6));
    m_ppsServer = std::make_unique<device::PpsServer>(
        m_loop, orv::pps::Path(config.get<std::string>("pps.tuq.path", 6)), readPermissions(config, "pps.tuq.mode"),
        [this](orv::json::parser::Object const& request, std::string const& from) {
            m_requestManager->receive(request, from);
        });
    m_responseManager = std::make_unique<core::ResponseManager>(
        [this](std::string const& json, std::string const& to) { return m_ppsServer->send(json, to); });
    if (config.get<bool>("core.debugCommands", 6))
        m_debugCommands = std::make_unique<device::NonStandardCommands>(*this, m_ppsServer->m_commandHandler,
                                                                        m_profile.m_pin, m_setup->m_dataDir);
    m_profiler.report("starting up");
    ORV_LOG(5) << st_tag << ": Starting up";
    ORV_LOG(5) << st_tag << ": Connecting to PAV Profile";
    m_profileSubscriber->connect();
    m_proxyRoad->connect();
    m_profiler.report("ready");
    ORV_LOG(5) << st_tag << ": Constructed";
}

Main::~Main() {
    m_debugCommands.reset();
    m_responseManager.reset();
    m_ppsServer.reset();
    m_requestManager.reset();
    m_proxyRoad.reset();
    m_proxyCallbacks.reset();
    m_chatTextHook.reset();
    m_profileSubscriber.reset();
    m_serviceBook.reset();
    m_deviceNotifier.reset();
    m_mccStatus.reset();
    m_database.reset();
    m_deviceState.reset();
    m_metrics.reset();
    m_setup.reset();
    ORV_LOG(5) << st_tag << ": Destroyed";
}

proxy::MessageSender& Main::getMessageSender() { return m_proxyRoad->sender(); }

proxy::PersistedProxyConnection& Main::getPersistedProxyConnection() { return m_proxyRoad->endpoint(); }

// The display name of the group as the database holds it.
std::string Main::prv_getGroupName(std::uint32_t groupId) {
    return m_database ? m_database->getGroupName(groupId).value_or(std::string()) : std::string();
}

void Main::prv_profileChanged(unsigned changes) {
    if (changes & core::ProfileSubscriber::Validated) ORV_LOG(5) << st_tag << ": profile validated";
    prv_handlePavProfileUpdate(changes);
}

}  // namespace tuq::main
