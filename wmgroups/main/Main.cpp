#include "wmgroups/main/Main.h"

#include "platform/sysroot/sysroot.h"
#include "protocol/qmt/wmio/RateLimitedSocket.h"
#include "protocol/qmt/wmio/WmioStatusMonitor.h"
#include "protocol/qmt/wmio/service_record.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/liveWithStoreFailures.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/navigator/NavigatorClient.h"
#include "runtime/pps/Path.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/ContactManager.h"
#include "wmgroups/core/GlobalsManager.h"
#include "wmgroups/core/GroupCalendarManager.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupTextReplay.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/QmtProxyCallbacks.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/core/TypingManager.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/MessageFromPinHandler.h"
#include "wmgroups/device/EmailInvitationVazozizur.h"
#include "wmgroups/device/NonStandardCommands.h"
#include "wmgroups/device/PpsProfileSubscriber.h"
#include "wmgroups/device/PpsServer.h"
#include "wmgroups/device/readDeviceProfile.h"
#include "wmgroups/invite/InvitationManager.h"
#include "wmgroups/main/ProxyRoad.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/sync/GroupSyncReceiver.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/sync/GroupTransportVazozizur.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/veridia/Connection.h"
#include "wmgroups/veridia/ImageHelper.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <sstream>

#include <unistd.h>

namespace tuq::main {

namespace {

char const st_tag[] = "TUQ::main::Main";

}  // namespace

Main::Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const&)
    : m_loop(loop),
      m_clock(),
      m_profiler("Main", false, m_clock),
      m_setup(std::make_unique<Setup>(config)),
      m_profile(device::readDeviceProfile()),
      m_metrics(std::make_unique<device::CclClient>(
          "wmgroups", m_setup->m_packageVersion, [this](std::uint32_t groupId) { return prv_getGroupName(groupId); },
          m_clock)) {
    // A store that fails (full, an I/O error, busy) under a task of the loop ends no service.
    orv::db::liveWithStoreFailures(m_loop, st_tag);
    prv_wireDatabase(config);
    prv_buildImageHelper(config);

    m_mccStatus = std::make_unique<device::MccStatus>(config.get<std::string>("pps.radio.path", 6),
                                                      config.get<std::string>("pps.network.path", 6), m_clock);
    m_deviceNotifier = std::make_unique<device::DeviceNotifier>(m_loop);

    prv_wireServiceBook(config);
    ORV_LOG(5) << st_tag << ": Initializing Device State Manager";
    m_deviceState->connect();

    m_profileSubscriber = std::make_unique<device::PpsProfileSubscriber>(
        m_loop, orv::pps::Path(m_setup->m_profilePath), orv::os::Permissions(0640, ::getuid(), ::getgid()), m_profile,
        [this](unsigned changes) { prv_profileChanged(changes); });
    m_chatTextHook = std::make_unique<core::ChatTextHook>(*m_database, m_setup->m_home);

    prv_wireProxyRoad(config);
    prv_wireRequests(config);
    prv_wireGroups(config);
    prv_buildChats(config);
    prv_wireUpdates();
    prv_buildOwnTransport(config);
    prv_buildPictures(config);
    if (config.get<bool>("core.debugCommands", 6))
        m_debugCommands = std::make_unique<device::NonStandardCommands>(*this, m_ppsServer->m_commandHandler,
                                                                        m_profile.m_pin, m_setup->m_dataDir, m_clock);
    prv_buildQueueSwitch();
    prv_wireStart(config);
    m_profiler.report("ready");
    ORV_LOG(5) << st_tag << ": Constructed";
}

// The device state, then the store with what it calls back into, and the store's batch.
void Main::prv_wireDatabase(orv::main::Config const& config) {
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
    // A group deleted for everyone tells each member through the sync sender.
    collaborators.recordSender = [this](std::uint32_t groupId, std::string const& table, database::Record const& record,
                                        bool transmit, utils::PinSet const& destinations) {
        database::Record copy = record;
        if (destinations.empty())
            m_syncSender->processRecordForGroup(groupId, table, copy, sync::RecordOperation::Delete, transmit);
        else
            m_syncSender->processRecord(groupId, table, copy, sync::RecordOperation::Delete, transmit, destinations);
    };
    collaborators.photoPermissions = readPermissions(config, "photo.dirmode");
    collaborators.splatClearer = [this](boost::optional<std::string> const& groupUri) {
        return m_groupUpdateManager && m_groupUpdateManager->clearSplatUpdates(groupUri, boost::none);
    };
    m_database = std::make_unique<database::DatabaseManager>(
        m_setup->m_sqlite, m_profile, m_setup->m_databasePath, ignoreMismatch, m_clock,
        readPermissions(config, "database.mode"), std::move(collaborators));
    m_batch = std::make_unique<orv::db::Batch>(m_database->database(), m_clock);
    m_batch->carryOver(m_loop);
}

// The service book, and the service records it starts making.
void Main::prv_wireServiceBook(orv::main::Config const& config) {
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
}

// The road to the server through the messaging core; it sends once the core's Hello came back.
void Main::prv_wireProxyRoad(orv::main::Config const& config) {
    ProxyRoad::Settings proxy;
    proxy.path = m_setup->m_proxyPath;
    proxy.unsentRetryTimeout = config.get<std::uint64_t>("connections.unsentRetryTimeout", 6);
    proxy.sentRetryTimeout = config.get<std::uint64_t>("connections.sentQMTProxyRetryTimeout", 6);
    proxy.maxRetries = readUnsigned(config, "connections.maxUnackedRetries");
    // The recovery's invitations are made and taken by the invitation manager, built after it.
    core::BackupManager::Invitations recovery;
    recovery.createInvitationForRecovery = [this](data::Group const& group, orv::pin::Pin const& pin) {
        std::string text;
        if (!m_invitationManager || !m_invitationManager->createInvitationForRecovery(group, pin, text)) text.clear();
        return text;
    };
    recovery.decodeImplicitInvitation = [this](std::string const& text) {
        core::BackupManager::InvitationPtr out;
        if (!m_invitationManager) return out;
        if (auto const decoded = m_invitationManager->decodeImplicitInvitation(text))
            out = std::make_unique<data::GroupInvitationData>(decoded->invitation);
        return out;
    };
    recovery.acceptInvitation = [this](std::uint16_t id, std::string const& answer) {
        return m_invitationManager && m_invitationManager->acceptInvitation(id, answer);
    };
    recovery.declineInvitation = [this](data::GroupInvitationData const& invitation) {
        if (m_invitationManager) m_invitationManager->declineInvitation(invitation);
    };
    m_backupManager = std::make_unique<core::BackupManager>(m_loop, *this, m_profile, std::move(recovery));
    m_proxyCallbacks = std::make_unique<core::QmtProxyCallbacks>(*this);
    m_proxyRoad = std::make_unique<ProxyRoad>(m_loop, proxy, *m_database, *m_proxyCallbacks, m_clock);
}

// The UI requests: their manager, the PPS server they come through, and the replies.
void Main::prv_wireRequests(orv::main::Config const& config) {
    m_requestManager = std::make_unique<core::RequestManager>(*this, m_profile,
                                                              config.get<bool>("core.ignoreServiceReady", 6), m_clock);
    m_ppsServer = std::make_unique<device::PpsServer>(
        m_loop, orv::pps::Path(config.get<std::string>("pps.tuq.path", 6)), readPermissions(config, "pps.tuq.mode"),
        [this](orv::json::parser::Object const& request, std::string const& from) {
            m_requestManager->receive(request, from);
        },
        m_batch.get());
    m_requestManager->setBatch(m_batch.get());
    // A group text a killed run stored is not stored again.
    auto const replay = std::make_shared<core::GroupTextReplay>(*this);
    m_ppsServer->setReplay(
        {[replay] { return replay->mark(); },
         [replay](std::string const& json, std::string const& mark) { return replay->remainder(json, mark); }});
    // A reply held for its batch's commit counts as written.
    m_responseManager = std::make_unique<core::ResponseManager>([this](std::string const& json, std::string const& to) {
        if (!m_batch->holding()) return m_ppsServer->send(json, to);
        m_batch->afterCommit([this, json, to] { m_ppsServer->send(json, to); });
        return true;
    });
}

// The group manager with its limits from the configuration.
void Main::prv_wireGroups(orv::main::Config const& config) {
    core::GroupManager::Settings groups;
    groups.clientVersion = m_setup->m_clientVersion;
    groups.pictureDir = m_setup->m_photosDirectory;
    groups.pictureDirMode = readPermissions(config, "photo.dirmode");
    groups.maxGroups = readUnsigned(config, "core.maxGroups");
    groups.maxMembersPerGroup = readUnsigned(config, "core.maxMembersPerGroup");
    m_groupManager = std::make_unique<core::GroupManager>(*this, m_profile, m_metrics.get(), groups, m_clock);
}

// Unread marks, group updates, tasks and the calendar.
void Main::prv_wireUpdates() {
    m_unreadMarks = std::make_unique<core::StoredUnreadMarks>(*m_database, m_notificationManager.get());
    m_groupUpdateManager = std::make_unique<core::GroupUpdateManager>(*this, *m_unreadMarks, m_clock);
    m_database->setUpdateDecoder([this](database::Record const& record) {
        return record.m_bytes &&
               data::GroupUpdateItem::fromByteVector(*record.m_bytes, m_groupUpdateManager->nameResolver());
    });
    m_taskManager = std::make_unique<core::TaskManager>(*this, *m_metrics, m_profile, *m_unreadMarks, m_clock);
    m_calendarManager =
        std::make_unique<core::GroupCalendarManager>(m_loop, *this, m_profile, m_metrics.get(), m_clock);
}

// Once all is built: the database file mode, then the connections and timers that start the work.
void Main::prv_wireStart(orv::main::Config const& config) {
    m_profiler.report("starting up");
    ORV_LOG(5) << st_tag << ": Starting up";
    applyDatabasePermissions(readPermissions(config, "database.mode"), m_setup->m_databasePath);
    ORV_LOG(5) << st_tag << ": Connecting to PAV Profile";
    m_profileSubscriber->connect();
    m_proxyRoad->connect();
    ORV_LOG(5) << st_tag << ": Adding Group Sync Event Handler";
    m_vazozizur->setMessageHandler([this](std::shared_ptr<msg::tuqd::IncomingGroupSyncMessage> const& message) {
        m_syncReceiver->onMessageReceived(message);
    });
    m_tuqkSocket->open();
    m_tuqdSocket->open();
    m_globalsManager->initialize();
    pro_sendPing();
    std::uint64_t const retry = config.get<std::uint64_t>("connections.unackedRetryTimeout", 6);
    if (retry > 0) {
        m_loop.schedulePeriodic([this] { pro_retryToSendUnackedMessages(); }, "Main_retryUnAckedMessages",
                                boost::posix_time::milliseconds(retry), true);
    }
    m_groupManager->updateTuqServiceVersion();
    prv_connectNavigator();
}

Main::~Main() {
    // The batch a stop left open commits first: its outputs go to the UI server, the sockets and the
    // queues, which all still live here. From here nothing it holds is left to tell.
    m_batch->cut();
    m_messageFromPin.reset();
    m_transportStatus.reset();
    m_navigator.reset();
    m_debugCommands.reset();
    m_proxyCallbacks->m_pictureTransfers = nullptr;
    m_pictureTransfers.reset();
    m_pictureManager.reset();
    m_veridiaConnection.reset();
    m_multi.reset();
    m_curl.reset();
    m_syncReceiver.reset();
    m_syncSender.reset();
    m_vazozizur.reset();
    m_invitationManager.reset();
    m_emailVazozizur.reset();
    m_tuqdConnection.reset();
    m_tuqkConnection.reset();
    m_tuqdSocket.reset();
    m_tuqkSocket.reset();
    m_calendarManager.reset();
    m_taskManager.reset();
    m_groupUpdateManager.reset();
    m_unreadMarks.reset();
    m_typingManager.reset();
    m_chatManager.reset();
    m_notificationManager.reset();
    m_globalsManager.reset();
    m_contactManager.reset();
    m_groupManager.reset();
    m_responseManager.reset();
    m_ppsServer.reset();
    m_requestManager.reset();
    m_proxyRoad.reset();
    m_proxyCallbacks.reset();
    m_backupManager.reset();
    m_chatTextHook.reset();
    m_profileSubscriber.reset();
    m_serviceBook.reset();
    m_deviceNotifier.reset();
    m_mccStatus.reset();
    m_imageHelper.reset();
    m_batch.reset();
    m_database.reset();
    m_deviceState.reset();
    m_metrics.reset();
    m_setup.reset();
    ORV_LOG(5) << st_tag << ": Destroyed";
}

proxy::MessageSender& Main::getMessageSender() { return m_proxyRoad->sender(); }

core::GroupManager& Main::getGroupManager() { return *m_groupManager; }
sync::GroupSyncReceiver& Main::getGroupSyncReceiver() { return *m_syncReceiver; }
sync::GroupSyncSender& Main::getGroupSyncSender() { return *m_syncSender; }
sync::GroupTransportVazozizur& Main::getGroupTransportVazozizur() { return *m_vazozizur; }
core::GroupUpdateManager& Main::getGroupUpdateManager() { return *m_groupUpdateManager; }
core::TaskManager& Main::getTaskManager() { return *m_taskManager; }
invite::InvitationManager& Main::getInvitationManager() { return *m_invitationManager; }
core::GroupCalendarManager& Main::getGroupCalendarManager() { return *m_calendarManager; }
core::PictureManager& Main::getPictureManager() { return *m_pictureManager; }
core::PersistedPictureTransferManager& Main::getPictureTransferManager() { return *m_pictureTransfers; }
veridia::Connection& Main::getVeridiaConnection() { return *m_veridiaConnection; }

void Main::prv_buildPictures(orv::main::Config const& config) {
    orv::os::Permissions const fileMode = readPermissions(config, "photo.filemode");
    // UI picture paths may lie in the service's data directory, the user's shared directory, the
    // sandbox's temporary folder beside the home, where the UI makes the pictures it shares, the UI's
    // transfer folder, where it stages what it hands on (a received picture a chat shares), or the
    // phone's shared area and removable media (its photos), below the sysroot as its other fixed paths.
    std::vector<std::string> allowed{m_setup->m_dataDir};
    if (!m_setup->m_home.empty()) {
        allowed.push_back(m_setup->m_home + "/shared");
        allowed.push_back(m_setup->m_home + "/../tmp");
        allowed.push_back(m_setup->m_home + "/tmp/transfer");
    }
    for (char const* fixed : {"/accounts/1000/shared", "/accounts/1000/removable"})
        allowed.push_back(zel::sysroot::path(fixed));
    m_pictureManager = std::make_unique<core::PictureManager>(*this, m_metrics.get(), orv::pin::Pin(m_profile.m_pin),
                                                              m_setup->m_photosDirectory, allowed, m_clock);
    core::PictureTransferManager::Settings transfers;
    transfers.quartoUrl = config.get<std::string>("veridia.quartoUrl", 6);
    transfers.pictureDir = m_setup->m_photosDirectory;
    transfers.dirPermissions = readPermissions(config, "photo.dirmode");
    core::PersistedPictureTransferManager::Queue queue;
    queue.unsentRetryTimeout = config.get<std::uint64_t>("connections.unsentRetryTimeout", 6);
    queue.sentRetryTimeout = config.get<std::uint64_t>("connections.sentVeridiaRetryTimeout", 6);
    queue.maxRetries = readUnsigned(config, "connections.maxUnackedRetries");
    m_pictureTransfers = std::make_unique<core::PersistedPictureTransferManager>(
        *this, m_profile, *m_mccStatus, transfers, *m_pictureManager, *m_database, queue, m_clock);
    veridia::Connection::Settings cloud;
    cloud.verifyPeer = config.get<bool>("veridia.verifyPeer", 6);
    cloud.timeout = boost::posix_time::seconds(readUnsigned(config, "veridia.curlTimeout"));
    cloud.caPath = config.get<std::string>("veridia.caPath", 6);
    cloud.userAgent = config.get<std::string>("veridia.userAgent", 6);
    cloud.cipherList = config.get<std::string>("veridia.cipherList", 6);
    m_curl = std::make_unique<orv::http::Curl>();
    m_multi = std::make_unique<orv::http::Multi>(*m_curl, m_loop, orv::http::Multi::Options());
    m_veridiaConnection = std::make_unique<veridia::Connection>(*m_multi, fileMode, cloud);
    m_veridiaConnection->setCompletion(
        [this](unsigned id, veridia::RequestType kind, unsigned result, std::string const& value) {
            m_pictureTransfers->groupPictureCloudCallCompleted(id, kind, result, value);
        });
    m_veridiaConnection->setPinBlocked([this] { return m_profile.isBlocked(); });
    m_proxyCallbacks->m_pictureTransfers = m_pictureTransfers.get();
}

void Main::prv_buildChats(orv::main::Config const& config) {
    m_contactManager =
        std::make_unique<core::ContactManager>(*this, m_profile, m_metrics.get(), m_setup->m_photosDirectory,
                                               readPermissions(config, "photo.dirmode"), m_clock);
    core::GlobalsManager::Settings globals;
    globals.maxGroups = readUnsigned(config, "core.maxGroups");
    globals.maxMembersPerGroup = readUnsigned(config, "core.maxMembersPerGroup");
    globals.ignoreServiceReady = config.get<bool>("core.ignoreServiceReady", 6);
    m_globalsManager = std::make_unique<core::GlobalsManager>(
        m_profile, globals, [this](std::string const& key) { return m_notificationManager->hasGlobalSplat(key); },
        [this](std::string const& key) { return m_notificationManager->getGlobalSplatCount(key); });
    m_notificationManager = std::make_unique<core::NotificationManager>(*this, *m_deviceNotifier);
    m_chatManager = std::make_unique<core::ChatManager>(m_loop, *this, m_profile, m_metrics.get(), m_clock);
    m_typingManager = std::make_unique<core::TypingManager>(m_loop, *this, m_profile);
    m_requestManager->m_globals.getAllGlobals = [this](std::vector<data::Global>& out) {
        m_globalsManager->getAllGlobals(out);
    };
    m_requestManager->m_globals.getGlobals = [this](std::vector<std::string> const& names,
                                                    std::vector<data::Global>& out) {
        return m_globalsManager->getGlobals(names, out);
    };
}

void Main::prv_buildOwnTransport(orv::main::Config const& config) {
    std::string const guid = config.get<std::string>("core.defaultGuid", 6);
    std::string const serverKey = config.get<std::string>("core.serverKey", 6);
    qmt::PersistedQMTConnection::Timeouts timeouts;
    timeouts.unsentRetry = config.get<std::uint64_t>("connections.unsentRetryTimeout", 6);
    timeouts.sentRetry = config.get<std::uint64_t>("connections.sentQMTRetryTimeout", 6);
    timeouts.maxUnackedRetries = readUnsigned(config, "connections.maxUnackedRetries");
    timeouts.maxAckedRetries = readUnsigned(config, "connections.maxAckedRetries");
    orv::qmt::wmio::Socket::Config socketConfig;
    socketConfig.reopenDelay = boost::posix_time::seconds(readUnsigned(config, "qmt.reopenDelay"));
    socketConfig.reportText = true;
    unsigned const recordsDelay = readUnsigned(config, "qmt.service_book.initialRetryDelay");
    auto const blocked = [this] { return m_profile.isBlocked(); };
    auto const error = [this](orv::qmt::DeliveryInfo::Code code) { prv_qmtErrorNotification(unsigned(code)); };
    auto const makeSocket = [&](std::string const& contentType,
                                std::unique_ptr<qmt::PersistedQMTConnection>& connection, orv::db::Batch* batch) {
        orv::qmt::wmio::Socket::Config own = socketConfig;
        // Group texts come and go on TUQD: what waits of its datagrams and reports shares a batch.
        own.batch = batch;
        if (batch) own.maxMessagesPerSpin = 64;
        own.deliveryFunction = [&connection](orv::qmt::DeliveryInfo const& report) {
            if (connection) connection->receiveDeliveryNotification(report);
        };
        // A transport that went away comes back without the service records: TUQK's socket makes them
        // again.
        own.reopenFunction = [this, &connection, records = batch == nullptr, recordsDelay] {
            if (connection) connection->reopened();
            if (records) {
                ORV_LOG(4) << st_tag << ": The transport is back; creating service records again";
                prv_createServiceRecords(recordsDelay);
            }
        };
        return std::make_unique<orv::qmt::wmio::RateLimitedSocket>(
            m_loop, contentType,
            [&connection](orv::qmt::MessageIn const& message) {
                return connection ? connection->receivedMessage(message) : orv::qmt::ReceiveResult::Delivered;
            },
            own, orv::qmt::RateLimiter::Config());
    };
    m_tuqkSocket = makeSocket(qmt::MessageType::TUQK_QMT_MESSAGE_TYPE, m_tuqkConnection, nullptr);
    m_tuqdSocket = makeSocket(qmt::MessageType::TUQD_QMT_MESSAGE_TYPE, m_tuqdConnection, m_batch.get());
    auto const sendOn = [](orv::qmt::wmio::RateLimitedSocket& socket) {
        return [&socket](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue) {
            return socket.send(out, dequeue, true);
        };
    };
    // Key and invitation messages belong to the invitation manager.
    qmt::PersistedQMTConnection::Timeouts tuqk = timeouts;
    tuqk.ackedRetry = config.get<std::uint64_t>("connections.ackedTUQKRetryTimeout", 6);
    m_tuqkConnection = std::make_unique<qmt::PersistedQMTConnection>(
        guid, serverKey, sendOn(*m_tuqkSocket),
        [this](msg::MessageContext const& context) { m_invitationManager->onMessageReceived(context); }, blocked,
        *m_database, qmt::MessageType::TUQK_QMT_MESSAGE_TYPE, tuqk, [this] { m_tuqkSocket->sendFromQueue(); },
        [](utils::PinSet const&, bool) {}, error, m_clock);
    qmt::PersistedQMTConnection::Timeouts tuqd = timeouts;
    tuqd.ackedRetry = config.get<std::uint64_t>("connections.ackedTUQDRetryTimeout", 6);
    m_tuqdConnection = std::make_unique<qmt::PersistedQMTConnection>(
        guid, serverKey, sendOn(*m_tuqdSocket),
        [this](msg::MessageContext const& context) { m_vazozizur->onMessageReceived(context); }, blocked, *m_database,
        qmt::MessageType::TUQD_QMT_MESSAGE_TYPE, tuqd, [this] { m_tuqdSocket->sendFromQueue(); },
        [this](utils::PinSet const& pins, bool delivered) {
            m_vazozizur->onDeliveryNotificationReceived(pins, delivered);
        },
        error, m_clock);
    m_tuqdConnection->setBatch(m_batch.get());
    // What the transport's full queue refused waits in the store and goes as the queue makes room.
    m_tuqkSocket->setRoomFunction([this] { m_tuqkConnection->queueHasRoom(); });
    m_tuqdSocket->setRoomFunction([this] { m_tuqdConnection->queueHasRoom(); });
    for (qmt::PersistedQMTConnection* connection : {m_tuqkConnection.get(), m_tuqdConnection.get()})
        connection->setSchedule([this](std::function<void()> retry, boost::posix_time::time_duration after) {
            m_loop.scheduleOnce(retry, "reports let go", after);
        });
    m_emailVazozizur = std::make_unique<device::EmailInvitationVazozizur>(
        m_loop, orv::pps::Path(config.get<std::string>("pim.email", 6)),
        [this](invite::IncomingEmailInvitation const& email) { m_invitationManager->receiveEmailMessage(email); },
        blocked);
    m_invitationManager = std::make_unique<invite::InvitationManager>(
        *this, *m_tuqkConnection, m_profile, m_metrics.get(),
        [this](invite::OutgoingEmailInvitation const& email) { return m_emailVazozizur->send(email); }, m_clock);
    m_invitationManager->listenToGroupTransport(*m_tuqdConnection);
    m_chatManager->listenToGroupTransport(*m_tuqdConnection);
    invite::InvitationManager::BackupHooks hooks;
    hooks.deleteGroupRestore = [this](std::string const& id, bool removeFromBackup) {
        return m_backupManager->deleteGroupRestore(id, removeFromBackup);
    };
    hooks.invitationFailed = [this](std::string const& groupName, std::uint8_t reason) {
        m_backupManager->invitationFailed(groupName, reason);
    };
    hooks.groupJoined = [this](data::Group const& group) { m_backupManager->groupJoined(group); };
    m_invitationManager->setBackupHooks(std::move(hooks));
    m_proxyCallbacks->m_cmimeInvitation = [this](std::vector<std::uint8_t> const& bytes, bool notify) {
        m_invitationManager->onInvitationReceived(bytes, notify);
    };
    sync::GroupTransportVazozizur::Invitations invitations;
    invitations.updateGroupMemberQuestionable = [this](std::string const& groupName, orv::pin::Pin const& pin,
                                                       bool questionable) {
        m_invitationManager->updateGroupMemberQuestionable(groupName, pin, questionable);
    };
    invitations.sendNackDatum = [this](std::string const& groupName, orv::pin::Pin const& pin) {
        m_invitationManager->sendNackDatum(groupName, pin);
    };
    m_vazozizur =
        std::make_unique<sync::GroupTransportVazozizur>(*m_groupManager, *m_database, invitations, *m_responseManager,
                                                        *m_tuqdConnection, &device::bugreport::sendEvent, m_clock);
    m_syncSender = std::make_unique<sync::GroupSyncSender>(*this, m_profile, m_clock);
    m_syncReceiver = std::make_unique<sync::GroupSyncReceiver>(m_loop, *this, m_profile, m_setup->m_photosDirectory,
                                                               readPermissions(config, "photo.dirmode"));
}

// A delivery failure the settings list as reported goes to the messaging core.
void Main::prv_qmtErrorNotification(unsigned code) {
    std::ostringstream name;
    name << orv::qmt::DeliveryInfo::Code(code);
    for (std::string const& reported : m_setup->m_reportedErrors) {
        if (reported != name.str()) continue;
        ORV_LOG(5) << st_tag << "::prv_qmtErrorNotification notify pavcore";
        try {
            m_proxyRoad->sender().sendQmtError(orv::qmt::DeliveryInfo::Code(code));
        } catch (utils::tuq_error const& e) {
            ORV_LOG(3) << st_tag << "::prv_qmtErrorNotification: " << e.what();
        }
        return;
    }
    ORV_LOG(6) << st_tag << "::prv_qmtErrorNotification: " << name.str() << " not reported";
}

proxy::PersistedProxyConnection& Main::getPersistedProxyConnection() { return m_proxyRoad->endpoint(); }

// The display name of the group as the database holds it.
std::string Main::prv_getGroupName(std::uint32_t groupId) {
    return m_database ? m_database->getGroupName(groupId).value_or(std::string()) : std::string();
}

void Main::prv_profileChanged(unsigned changes) {
    if (changes & core::ProfileSubscriber::Validated) {
        ORV_LOG(5) << st_tag << ": profile validated";
        // The queues learn the transport's state only now: earlier changes were logged.
        prv_setTransportConnected(m_transportStatus->isConnected());
    }
    handlePavProfileUpdate(changes);
}

}  // namespace tuq::main
