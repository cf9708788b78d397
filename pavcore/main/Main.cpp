#include "pavcore/main/Main.h"

#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/channels/Hype.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/core/core/CmimeVazozizur.h"
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/EmailMigrationListener.h"
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/InternalVazozizur.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/KeptSends.h"
#include "pavcore/core/core/LocationUpdater.h"
#include "pavcore/core/core/QmtInvitationPeerLink.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/SentTextReplay.h"
#include "pavcore/core/core/TimeZoneUpdater.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/EmailInvitation.h"
#include "pavcore/device/AuthmanClient.h"
#include "pavcore/device/DialogClient.h"
#include "pavcore/device/EmailInvitationClient.h"
#include "pavcore/device/EmailMigrationClient.h"
#include "pavcore/device/LocationClient.h"
#include "pavcore/device/MediaControllerClient.h"
#include "pavcore/device/NavigatorBackground.h"
#include "pavcore/device/Notifier.h"
#include "pavcore/device/PpsServer.h"
#include "pavcore/device/PpsServerSettings.h"
#include "pavcore/device/ProfilePublisher.h"
#include "pavcore/device/ProxyServer.h"
#include "pavcore/device/PushClient.h"
#include "pavcore/device/StartNotice.h"
#include "pavcore/device/TimeZoneClient.h"
#include "pavcore/device/WmidClient.h"
#include "pavcore/device/getAppDname.h"
#include "pavcore/device/radios.h"
#include "pavcore/main/DbSetup.h"
#include "pavcore/main/ServiceBook.h"
#include "pavcore/main/Settings.h"
#include "pavcore/main/Sockets.h"
#include "pavcore/main/expandPathVariables.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "platform/sysroot/sysroot.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/WmioStatusMonitor.h"
#include "runtime/db/Batch.h"
#include "runtime/db/exceptions.h"
#include "runtime/db/liveWithStoreFailures.h"
#include "runtime/device/Properties.h"
#include "runtime/device/exceptions.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "runtime/navigator/NavigatorClient.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/users.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/exceptions.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <sqlite3.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pav::main {

namespace {

using boost::filesystem::path;
using orv::main::oct;

// How often a start that can't open its store tries again, and how soon it sees a stop meanwhile.
long const st_storeRetryMs = 2000;
long const st_stopCheckMs = 100;

namespace pt = boost::posix_time;

#define MAIN_LOG(severity) ORV_LOG(severity) << "pav::main::Main: "

orv::http::Multi::Options multiOptions(orv::main::Config const& config) {
    orv::http::Multi::Options options;
    options.m_maxConnects = config.get<unsigned>("http.maxCachedConnections", 6);
    // The web requests trust what the platform trusts (a phone's own folder below its sysroot).
    std::string const trusted = zel::sysroot::path(zel::sysroot::trustedCertificates);
    boost::system::error_code missing;
    if (boost::filesystem::is_directory(trusted, missing)) options.m_defaultCaPath = trusted;
    return options;
}

// A PPS object of the service: the directory key and the name key joined, then validated.
orv::pps::Path ppsPath(orv::main::Config const& config, std::string const& directoryKey, std::string const& nameKey) {
    return orv::pps::Path(config.get<path>(directoryKey, 6) / config.get<path>(nameKey, 6));
}

// Owner and group unchanged.
orv::os::Permissions modeOnly(orv::main::Config const& config, std::string const& key) {
    return orv::os::Permissions(config.get<oct<unsigned>>(key, 6), UINT32_MAX, UINT32_MAX);
}

// Owned by the service's effective user and group at this moment.
orv::os::Permissions serviceOwned(orv::main::Config const& config, std::string const& key) {
    return orv::os::Permissions(config.get<oct<unsigned>>(key, 6), ::geteuid(), ::getegid());
}

orv::pps::ConnectionOptions oneReadOptions(orv::main::Config const& config, std::string const& deltaKey) {
    orv::pps::ConnectionOptions options;
    options.deltaBufferSize = config.get<unsigned>(deltaKey, 6);
    options.readsPerSpin = 1;
    return options;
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

// A secret: read without the configuration's value log line; absent, the built-in one.
std::string hypeSharedSecret(orv::main::Config const& config) {
    auto const found = config.find("channels.hypeSharedSecret");
    if (found == config.end() || found->second.empty()) return channels::Hype::defaultSharedSecret;
    return found->second.as<std::string>();
}

channels::ChannelVazozizur::Config channelsConfig(orv::main::Config const& config) {
    return channels::ChannelVazozizur::Config{config.get<std::string>("channels.urlPrefix", 6),
                                              config.get<std::string>("channels.hypeUrlPrefix", 6),
                                              pt::seconds(config.get<unsigned>("channels.responseTimeout", 6)),
                                              config.get<std::uint32_t>("channels.maxResponseSize", 6),
                                              modeOnly(config, "channels.files.mode"),
                                              config.get<std::uint32_t>("channels.maxCachedPosts", 6),
                                              config.get<bool>("channels.verifyCertificate", 6),
                                              deviceModel(),
                                              config.get<std::uint32_t>("channels.maxImageSize", 6),
                                              hypeSharedSecret(config)};
}

std::string autoReceiveDirectory(Main::Settings const& settings, orv::main::Config const& config) {
    return Main::Settings::join(settings.m_home, config.get<path>("fileTransfer.receive.auto.directory", 6)).string();
}

std::vector<std::string> transmitDirectories(orv::main::Config const& config) {
    std::vector<std::string> transmit;
    for (path entry : config.get<std::vector<path>>("fileTransfer.transmit.directory", 6)) {
        expandPathVariables(entry, "HOME");
        transmit.push_back(entry.string());
    }
    return transmit;
}

core::detail::FilePolicy filePolicy(orv::os::Permissions const& permissions, unsigned maxSize) {
    return core::detail::FilePolicy{permissions.m_uid, permissions.m_gid, permissions.m_mode, maxSize};
}

// The file transfer manager's settings; a bad one (an unknown receive group) fails the start here.
core::FileTransferManager::Config transferConfig(Main::Settings const& settings, orv::main::Config const& config) {
    core::FileTransferManager::Config c;
    c.maxConcurrentTransfers = config.get<unsigned>("fileTransfer.maxConcurrentTransfers", 6);
    c.offeredTimeout = pt::seconds(config.get<unsigned>("fileTransfer.offeredTimeout", 6));
    c.progressingTimeout = pt::seconds(config.get<unsigned>("fileTransfer.progressingTimeout", 6));
    c.stagingDirectory =
        Main::Settings::join(settings.m_home, config.get<path>("fileTransfer.staging.directory", 6)).string();
    c.stagingMode = serviceOwned(config, "fileTransfer.staging.mode").m_mode;
    c.transmit = filePolicy(serviceOwned(config, "fileTransfer.transmit.mode"),
                            config.get<unsigned>("fileTransfer.transmit.maxSize", 6));
    c.transmitWhitelist = core::DirectoryWhitelist(transmitDirectories(config));
    c.pictureSourceMaxSize = config.get<unsigned>("fileTransfer.transmit.picture.sourceMaxSize", 6);
    std::vector<std::string> receive;
    for (path const& entry : config.get<std::vector<path>>("fileTransfer.receive.directory", 6))
        receive.push_back(entry.string());
    c.receiveWhitelist = core::DirectoryWhitelist(receive);
    c.receive = filePolicy(
        orv::os::Permissions(config.get<oct<unsigned>>("fileTransfer.receive.mode", 6), ::geteuid(),
                             orv::os::getGidByName(config.get<std::string>("fileTransfer.receive.group", 6))),
        config.get<unsigned>("fileTransfer.receive.maxSize", 6));
    c.autoReceiveDirectory = autoReceiveDirectory(settings, config);
    c.autoReceiveDirectoryMode = serviceOwned(config, "fileTransfer.receive.auto.directory.mode").m_mode;
    c.autoReceive = filePolicy(serviceOwned(config, "fileTransfer.receive.auto.mode"),
                               config.get<unsigned>("fileTransfer.receive.auto.maxSize", 6));
    c.pictureMaxSmallSize = config.get<unsigned>("fileTransfer.receive.picture.maxSmallSize", 6);
    return c;
}

core::QmtVazozizur::Config linkConfig(orv::main::Config const& config) {
    core::QmtVazozizur::Config c;
    c.publicKeyTolerance = std::chrono::seconds(config.get<unsigned>("keynego.publicKeyTolerance", 6));
    c.retryDelay = std::chrono::seconds(config.get<unsigned>("server.retryDelay", 6));
    c.reconnectDelay = std::chrono::seconds(config.get<unsigned>("server.reconnectDelay", 6));
    c.clientStatusSendDelay = std::chrono::seconds(config.get<unsigned>("server.clientStatusSendDelay", 6));
    c.clientStatusRetryDelay = std::chrono::seconds(config.get<unsigned>("server.clientStatusRetryDelay", 6));
    c.orvImSetupLogLevel = config.get<int>("orvImSetupLogLevel", 6);
    return c;
}

// The profile updaters tell the contacts through the server link's status update.
core::StatusUpdateSender statusSender(core::QmtVazozizur& link) {
    return [&link](std::vector<orv::orv_im::Address> const& recipients, bool programmatic,
                   std::string const& personalMessage, boost::optional<std::int64_t> const& pcid,
                   std::string const& status, bool busy, boost::optional<std::string> const& countryCode,
                   boost::optional<std::string> const& timeZone, bool includeOwnPins) {
        link.sendStatusUpdate(recipients, programmatic, personalMessage, pcid, status, busy, countryCode, timeZone,
                              includeOwnPins);
    };
}

}  // namespace

Main::Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const&, ExitFunction exitFunction)
    : m_loop(loop),
      m_clock(),
      m_settings(new Settings(config)),
      m_metrics(m_settings->m_packageVersion),
      m_dbSetup(new DbSetup(*m_settings, config, m_clock, m_metrics, std::move(exitFunction))),
      m_batch(std::make_unique<orv::db::Batch>(m_dbSetup->masterDb().m_database, m_clock)),
      m_random(crypto::keystead::makeContext()),
      m_curl(),
      m_multi(m_curl, loop, multiOptions(config)),
      m_profilePublisher(std::make_unique<device::ProfilePublisher>(
          loop, m_dbSetup->profile(), ppsPath(config, "pps.dir", "pps.profile.name"),
          modeOnly(config, "pps.profile.mode"),
          Settings::join(m_settings->m_home, config.get<path>("avatar.path", 6)).string(),
          modeOnly(config, "avatar.mode"))),
      m_navigator(std::make_unique<orv::navigator::NavigatorClient>(
          loop, [this](std::string const& syncId) { m_conversationManager.removeConversationBySyncId(syncId); },
          orv::pps::Path("/pps/services/navigator/control"))),
      m_navigatorBackground(
          std::make_unique<device::NavigatorBackground>(loop, orv::pps::Path("/pps/system/navigator/background"))),
      m_push(std::make_unique<device::PushClient>(
          loop, config.get<std::string>("push.appId", 6), config.get<std::string>("push.invokeTargetKey", 6),
          config.get<std::string>("push.ppgUrl", 6), device::PushClient::Factory())),
      m_notifier(std::make_unique<device::Notifier>(loop, "sys.pav")),
      m_uiServer(prv_newUiServer(config)),
      m_dialogs(std::make_unique<device::DialogClient>(loop, orv::pps::Path("/pps/services/dialog/system-control"))),
      m_imageProcessor(std::make_unique<core::detail::ImageProcessor>(autoReceiveDirectory(*m_settings, config))),
      m_authman(prv_newAuthman()),
      m_transmitWhitelist(std::make_unique<core::DirectoryWhitelist>(transmitDirectories(config))),
      m_fileTransferManager(prv_newFileTransferManager(config)),
      m_conversationManager(m_dbSetup->masterDb(), core::ConversationManager::MessageMetric(), m_link, m_uiVazozizur,
                            *m_fileTransferManager, m_dbSetup->profile(), m_dbSetup->idGenerator(),
                            config.get<bool>("qmt.resendTextMessagesOnWmioRouteFailure", 6)),
      m_invitationLink(std::make_unique<core::QmtInvitationPeerLink>(m_link, m_dbSetup->profile())),
      m_invitationManager(prv_newInvitationManager()),
      m_profileVazozizur(std::make_unique<channels::ProfileVazozizur>(
          m_multi, pt::seconds(config.get<unsigned>("bus.responseTimeout", 6)),
          config.get<std::uint32_t>("bus.maxResponseSize", 6), config.get<std::string>("bus.urlPrefix", 6),
          config.get<bool>("bus.verifyCertificate", 6), m_dbSetup->profile())),
      m_uiVazozizur(
          m_dbSetup->masterDb(), m_metrics, m_dbSetup->profile(), m_link, m_channels, *m_invitationManager,
          *m_fileTransferManager, m_conversationManager,
          [this](std::string const& text, std::string const& clientId) {
              m_batch->afterCommit([this, text, clientId] { m_uiServer->send(text, clientId); });
          },
          m_dbSetup->idGenerator(), *m_notifier, m_platform,
          [this](std::string const& application) { return m_authman->canAppConnect(application); },
          [this] { m_mediaController->subscribe(); }, [this] { m_mediaController->unsubscribe(); },
          config.get<unsigned>("channels.maxRecentChannelPosts", 6)),
      m_platformServer(prv_newPlatformServer(config)),
      m_platform(
          m_dbSetup->masterDb(), m_metrics,
          [this](std::string const& clientId, std::string const& json) {
              return m_platformServer->send(json, clientId) == device::PpsServer::SendResult::Sent;
          },
          m_dbSetup->profile(), m_uiVazozizur, m_link, m_conversationManager, *m_dialogs, *m_authman,
          *m_navigatorBackground, m_dbSetup->idGenerator(), loop, *m_imageProcessor, "/apps",
          [this](std::string const& dname) { return m_authman->canAppConnect(dname); },
          [this] { return m_transportStatus && m_transportStatus->isConnected(); },
          pt::seconds(config.get<unsigned>("platform.registrationRetryInterval", 6)), &device::getAppDname,
          &device::areRadiosOff, "/pps/system/installer/appdetails/.all"),
      m_internal(std::make_unique<core::InternalVazozizur>(m_conversationManager, int(::geteuid()), int(::getegid()))),
      m_internalServer(prv_newInternalServer(config)),
      m_sockets(std::make_unique<Sockets>(
          loop, m_link, [this](orv::qmt::MessageIn const& message) { return m_cmime->receive(message); },
          Sockets::Settings::read(config, m_batch.get()))),
      m_link(
          loop, m_dbSetup->masterDb(), m_random, m_dbSetup->profile(), m_uiVazozizur, m_channels, m_platform,
          *m_fileTransferManager, m_conversationManager, *m_invitationManager, m_dbSetup->idGenerator(),
          [this] { return m_transportStatus && m_transportStatus->isConnected(); },
          [this](orv::qmt::MessageOut const& message, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                 bool allowQueue) { return m_sockets->orvIm().send(message, dequeue, allowQueue); },
          [this](orv::qmt::MessageOut const& message) { return m_sockets->keyNego().send(message); },
          [this](unsigned char type, orv::qmt::Endpoint const& source, char const* bytes, std::size_t size) {
              if (m_proxy) m_proxy->sendOrvIm(type, source, bytes, size);
          },
          [&loop, emailPath = config.get<path>("pim.email.path", 6),
           emailOptions = oneReadOptions(config, "pim.email.deltaBufferSize")](
              std::function<void(std::string const&)> tokenCallback) {
              return prv_createEmailMigrationClient(loop, orv::pps::Path(emailPath), emailOptions,
                                                    std::move(tokenCallback));
          },
          [this](std::string const& dname) { return m_authman->canAppConnect(dname); }, linkConfig(config)),
      m_experimentalEp2pAddressing(config.get<bool>("qmt.CMIME.experimentalEp2pAddressing", 6)),
      m_cmime(prv_newCmime()),
      m_keptSends(std::make_unique<core::KeptSends>(m_dbSetup->masterDb())),
      m_emailInvitations(std::make_unique<device::EmailInvitationClient>(
          loop, orv::pps::Path(config.get<path>("pim.email.path", 6)),
          oneReadOptions(config, "pim.email.deltaBufferSize"), "pavcore", m_dbSetup->masterDb(), m_dbSetup->profile(),
          [this](invitation::EmailInvitation const& invitation) { m_invitationManager->receiveViaEmail(invitation); })),
      m_proxy(std::make_unique<device::ProxyServer>(
          loop, m_link, *m_cmime,
          orv::pps::Path(Settings::join(m_settings->m_privatePpsDir, config.get<path>("pps.proxy.name", 6))),
          serviceOwned(config, "pps.proxy.mode"), oneReadOptions(config, "pps.proxy.deltaBufferSize"))),
      m_mediaController(std::make_unique<device::MediaControllerClient>(
          loop, [this](boost::optional<core::Media> const& media) { m_link.sendMediaUpdate(media); }, 5, 30,
          orv::pps::Path("/pps/services/multimedia/mediacontroller/control"))),
      m_transportStatus(std::make_unique<orv::qmt::wmio::WmioStatusMonitor>(
          loop, [this](orv::qmt::wmio::WmioState::type state) { prv_transportStateChanged(state); },
          "/pps/services/wmio/status")),
      m_locationUpdater(std::make_unique<core::LocationUpdater>(m_dbSetup->masterDb(), m_uiVazozizur,
                                                                statusSender(m_link), m_dbSetup->profile())),
      m_location(std::make_unique<device::LocationClient>(
          loop, [this](std::string const& value) { m_locationUpdater->update(value); },
          orv::pps::Path("/pps/services/geolocation/country/status"))),
      m_timeZoneUpdater(std::make_unique<core::TimeZoneUpdater>(m_dbSetup->masterDb(), m_uiVazozizur,
                                                                statusSender(m_link), m_dbSetup->profile())),
      m_timeZone(std::make_unique<device::TimeZoneClient>(
          loop, [this](std::string const& value) { m_timeZoneUpdater->update(value); },
          orv::pps::Path("/pps/services/confstr/_CS_TIMEZONE"))),
      m_wmid(std::make_unique<device::WmidClient>(loop)),
      m_channels(
          m_dbSetup->masterDb(), m_dbSetup->profile(), m_multi, m_uiVazozizur, &m_link, &m_conversationManager,
          *m_profileVazozizur, [this](std::string const& file) { return prv_openTransmittable(file); },
          channelsConfig(config),
          [this](channels::ChannelVazozizur::TokenCompletion const& c) { return m_wmid->getChannelsToken(c); },
          [this](channels::ChannelVazozizur::TokenCompletion const& c) { return m_wmid->getHypeToken(c); },
          pt::minutes(5)),
      m_serviceBook(prv_newServiceBook(config)) {
    // A store that fails (full, an I/O error, busy) under a task of the loop ends no service.
    orv::db::liveWithStoreFailures(m_loop, "pav::main::Main");
    prv_wireUiLinks();
    prv_wireStore(config);
    prv_wireClients(config);
    prv_wireStart();
    MAIN_LOG(5) << "Constructed";
}

std::unique_ptr<core::FileTransferManager> Main::prv_newFileTransferManager(orv::main::Config const& config) {
    return std::make_unique<core::FileTransferManager>(
        m_loop, m_dbSetup->profile(), m_dbSetup->masterDb(),
        core::FileTransferManager::Metrics{
            [this](std::string const& sender, std::string const& receiver, int time) {
                m_metrics.message(metrics::Emitter::MessageType::File, sender, receiver, "", boost::none, time);
            },
            [this](unsigned rawSize, std::string const& sizeCategory, unsigned sizeSent, std::string const& extension) {
                m_metrics.pictureSent(rawSize, sizeCategory, sizeSent, extension, false, "/pavui");
            }},
        m_link, m_uiVazozizur, m_conversationManager, m_dbSetup->idGenerator(), *m_imageProcessor,
        transferConfig(*m_settings, config));
}

std::unique_ptr<core::InvitationManager> Main::prv_newInvitationManager() {
    return std::make_unique<core::InvitationManager>(
        m_dbSetup->masterDb(),
        [this](std::string const& pin, std::string const& name, std::string const& statusMessage,
               std::string const& statusDescription) {
            m_metrics.contactAdded(pin, name, statusMessage, statusDescription);
        },
        m_random, m_dbSetup->profile(), *m_invitationLink, m_uiVazozizur, m_dbSetup->idGenerator(), *m_notifier,
        [this](invitation::CmimeInvitation const& invitation) { m_cmime->send(invitation); },
        [this](invitation::EmailInvitation const& invitation) { m_emailInvitations->send(invitation); },
        [this](std::function<void(core::InvitationManager::EcoIdPins const*)> const& completion,
               std::string const& ecoId) { m_wmid->getEcoIdPins(completion, ecoId); });
}

std::unique_ptr<core::CmimeVazozizur> Main::prv_newCmime() {
    return std::make_unique<core::CmimeVazozizur>(
        m_dbSetup->masterDb(), m_dbSetup->profile(), m_dbSetup->idGenerator(),
        [this](orv::qmt::MessageOut const& message, orv::qmt::RateLimiter::DequeueFunction const& dequeue) {
            return m_sockets->cmime().send(message, dequeue, true);
        },
        [this](invitation::CmimeInvitation const& invitation) { m_invitationManager->receiveViaCmime(invitation); },
        // Group traffic goes to the groups service through the transport proxy.
        [this](orv::qmt::MessageIn const& message) {
            if (m_proxy) m_proxy->sendCmime(message);
        },
        m_experimentalEp2pAddressing);
}

std::unique_ptr<Main::ServiceBook> Main::prv_newServiceBook(orv::main::Config const& config) {
    return std::make_unique<ServiceBook>(
        ServiceBook::Settings::read(config),
        [this](std::function<void()> callback, std::string const& name, pt::time_duration const& delay) {
            m_loop.scheduleOnce(callback, name, delay);
        });
}

// A descriptor of a file the whitelist lets leave the phone; -1 with errno set otherwise.
int Main::prv_openTransmittable(std::string const& file) {
    try {
        orv::os::OpenFile const opened = m_transmitWhitelist->open(file);
        return ::dup(opened.fd());
    } catch (orv::os::system_error const& e) {
        errno = e.code();
        return -1;
    }
}

std::unique_ptr<device::PpsServer> Main::prv_newUiServer(orv::main::Config const& config) {
    device::PpsServerSettings const ui = device::PpsServerSettings::read(config, device::PpsServerSettings::Object::Ui);
    auto server = std::make_unique<device::PpsServer>(
        m_loop, [this](std::string const& clientId, std::string const& json) { m_uiVazozizur.receive(clientId, json); },
        ui.path, ui.permissions, ui.options, device::PpsServer::ClientConnected(),
        // A client's unreported NFC invitation goes with it.
        [this](std::string const& clientId) { m_uiVazozizur.clientDisconnected(clientId); });
    server->setBatch(m_batch.get());
    // A text request a killed run stored is not stored again.
    auto const replay = std::make_shared<core::SentTextReplay>(m_dbSetup->masterDb());
    server->setReplay(
        {[replay] { return replay->mark(); },
         [replay](std::string const& json, std::string const& mark) { return replay->remainder(json, mark); }});
    return server;
}

std::unique_ptr<device::AuthmanClient> Main::prv_newAuthman() {
    device::AuthmanClient::Config authman;
    authman.capabilityChanged = [this](std::string const& dname, device::AuthmanClient::Capability::type capability,
                                       bool allowed) {
        m_platform.handleAppCapabilityChangeEvent(dname, capability, allowed);
    };
    return std::make_unique<device::AuthmanClient>(m_loop, authman);
}

std::unique_ptr<device::PpsServer> Main::prv_newPlatformServer(orv::main::Config const& config) {
    device::PpsServerSettings const platform =
        device::PpsServerSettings::read(config, device::PpsServerSettings::Object::Platform);
    return std::make_unique<device::PpsServer>(
        m_loop, [this](std::string const& clientId, std::string const& json) { m_platform.receive(clientId, json); },
        platform.path, platform.permissions, platform.options,
        [this](std::string const& clientId, int gid, int pid) { m_platform.clientConnected(clientId, gid, pid); },
        [this](std::string const& clientId) { m_platform.clientDisconnected(clientId); });
}

std::unique_ptr<device::PpsServer> Main::prv_newInternalServer(orv::main::Config const& config) {
    device::PpsServerSettings const internal =
        device::PpsServerSettings::read(config, device::PpsServerSettings::Object::Internal);
    // The writer's credentials, not the file mode alone, decide who is heard.
    return std::make_unique<device::PpsServer>(
        m_loop,
        [this](std::string const& clientId, std::string const& json) {
            auto const client = m_internalServer->clients().find(clientId);
            if (client == m_internalServer->clients().end()) return;
            std::vector<int> const groups(client->second->m_groups.begin(), client->second->m_groups.end());
            m_internal->receive(json, client->second->m_user, groups);
        },
        internal.path, internal.permissions, internal.options);
}

// The links that only exist once everything is built.
void Main::prv_wireUiLinks() {
    core::UiVazozizur::Links links;
    links.processContactListRequests = [this] { m_link.processContactListRequests(); };
    links.cancelTransfersOfPin = [this](std::string const& pin) {
        core::FileTransferManager::Filter filter;
        filter.pin = orv::pin::Pin(pin);
        m_fileTransferManager->cancelAndRemoveUnreferenced(
            core::FileTransferManager::AbortReason::RemoteIdentityChanged, filter);
    };
    links.avatarChanged = [this](std::string const& hash) { m_platform.avatarChanged(hash); };
    // The applications hear of the user's profile changes and of removed contacts' applications.
    links.profileChanged = [this](boost::optional<std::string> const& displayName,
                                  boost::optional<std::string> const& personalMessage,
                                  boost::optional<std::string> const& status, boost::optional<bool> const& busy) {
        m_platform.profileChanged(displayName, personalMessage, status, busy);
    };
    // The contacts hear of the user's new personal message and shared place.
    links.sendStatusUpdate = [this](std::vector<orv::orv_im::Address> const& recipients,
                                    std::string const& personalMessage, boost::optional<std::int64_t> const& pcid,
                                    std::string const& status, bool busy, boost::optional<std::string> const& location,
                                    boost::optional<std::string> const& timeZone) {
        m_link.sendStatusUpdate(recipients, false, personalMessage, pcid, status, busy, location, timeZone, true);
    };
    // The contacts and the server hear of the user's new name and picture.
    links.sendDisplayNameUpdate = [this](std::vector<orv::orv_im::Address> const& recipients,
                                         std::string const& displayName) {
        m_link.sendDisplayName(recipients, displayName, true);
    };
    links.sendDisplayImage = [this](boost::optional<std::int64_t> const& pcid) { m_link.sendDisplayImage(pcid); };
    links.sendUserProfileUpdateRequest = [this] { m_link.sendUserProfileUpdateRequest(); };
    links.updateSetupState = [this] { m_link.updateSetupState(); };
    links.sendPlatformNotification = [this](std::vector<orv::orv_im::Address> const& recipients,
                                            std::int32_t platformState) {
        m_link.sendPlatformNotification({}, recipients, static_cast<std::uint32_t>(platformState), boost::none, false);
    };
    links.cancelInvitation = [this](std::int64_t invitationId) {
        m_notifier->removeInvitationNotification(invitationId);
    };
    links.removeContactApps = [this](std::vector<std::shared_ptr<data::ContactApp>> const& apps) {
        m_platform.contactAppsRemoved(apps);
    };
    links.sendLocation = [this](data::User const& to, data::Location const& location,
                                boost::optional<std::string> const& conversationId, data::TextMessage& message) {
        m_link.sendLocation(to, location, conversationId, message);
    };
    links.sendDeleteContactBlob = [this](std::string const& address, std::string const& encryptedKey) {
        m_link.sendDeleteContactBlob(address, encryptedKey);
    };
    m_uiVazozizur.setLinks(std::move(links));
}

// The store's links and the master database's file mode.
void Main::prv_wireStore(orv::main::Config const& config) {
    // Requests, datagrams and delivery reports waiting together share one commit.
    m_batch->carryOver(m_loop, true);
    m_uiVazozizur.setBatch(m_batch.get());
    m_conversationManager.setChannelServiceJid(config.get<std::string>("channels.serviceJid", 6));
    m_conversationManager.setSchedule([this](std::function<void()> retry, pt::time_duration const& delay) {
        m_loop.scheduleOnce(retry, "delivery backlog", delay);
    });
    m_uiVazozizur.setSchedule([this](std::function<void()> retry, long milliseconds) {
        m_loop.scheduleOnce(retry, "set-up retry", pt::milliseconds(milliseconds));
    });
    m_uiVazozizur.setSetupLinks(m_dbSetup->profile(), m_link, m_channels, *m_transmitWhitelist);
    m_dbSetup->bindAppFilter([this](std::string const& dname) { return m_authman->canAppConnect(dname); });
    m_dbSetup->bindProfileChanged([this](data::Profile const& changed) { m_profilePublisher->publish(changed); });

    orv::os::Permissions const databasePermissions(config.get<oct<unsigned>>("database.master.mode", 6), ::geteuid(),
                                                   ::getegid());
    std::string const databasePath = m_settings->m_masterDbPath.string();
    if (!databasePermissions.applyToPath(databasePath)) {
        int const error = errno;
        ORV_LOG(2) << "Can't set " << databasePermissions << " on \"" << databasePath << "\"" << std::strerror(error);
        throw std::runtime_error("Can't set master database permissions");
    }
}

// The platform's clients connect once the services they feed exist.
void Main::prv_wireClients(orv::main::Config const& config) {
    m_notifier->connect();
    m_navigator->registerPush(config.get<std::string>("push.appId", 6),
                              [this](orv::navigator::PushMessage const& message) { m_channels.handlePush(message); });
    m_navigator->connect();
    m_navigatorBackground->connect();
    m_push->connect();
    m_dialogs->connect();

    if (m_dbSetup->profile().showWhatImListeningTo)
        m_mediaController->subscribe();
    else
        m_mediaController->unsubscribe();
}

// The work a start resumes, and the acknowledgement a wipe exit sends.
void Main::prv_wireStart() {
    data::Profile const& profile = m_dbSetup->profile();
    prv_manageServiceBook(pt::seconds(0));
    m_profilePublisher->bindReturned([this] { prv_daemonReturned(); });
    m_conversationManager.resendPendingTextMessages();
    // What the transports' queues held for others when the last run ended goes first, in order.
    m_cmime->setKeptSends(m_keptSends.get());
    m_proxy->setKeptSends(m_keptSends.get());
    m_sockets->cmime().setHandOff(m_keptSends->handOff());
    m_sockets->orvIm().setHandOff(m_keptSends->handOff());
    m_keptSends->setBatch(m_batch.get());
    m_keptSends->resume([this](core::KeptSends::Kept const& kept, core::KeptSends::Dequeue const& dequeue) {
        if (kept.kind == core::KeptSends::Kind::OrvIm)
            return m_link.sendProxied(kept.pins, kept.payload.data(), kept.payload.size(), dequeue).first ==
                   core::QmtVazozizur::SendResult::Queued;
        // A CMIME payload goes to its one PIN as the proxy's and the invitations' do.
        return !kept.pins.empty() && m_cmime->sendProxied(kept.pins.front(), kept.payload.data(), kept.payload.size(),
                                                          dequeue) == orv::qmt::RateLimiter::SendResult::Queued;
    });

    if (profile.setupState() == data::SetupState::Success) {
        MAIN_LOG(4) << "PAV setup complete";
        m_channels.refreshTokens();
    } else {
        MAIN_LOG(4) << "PAV setup not complete";
    }
    if (profile.isBlocked) MAIN_LOG(1) << "Blocked by PAV Server request; all outbound traffic will fail";

    m_dbSetup->bindExplicitAck([this] { m_sockets->orvIm().ack(orv::qmt::ReceiveResult::Delivered); });
}

Main::~Main() {
    // The batch a stop left open commits first: its outputs go to the UI server and the sockets,
    // members built after it and so gone before it.
    m_batch->cut();
    // A wipe exit from here on acknowledges nothing: the socket goes before the set-up does.
    m_dbSetup->bindExplicitAck(nullptr);
    MAIN_LOG(5) << "Destroying";
}

void Main::prv_transportStateChanged(orv::qmt::wmio::WmioState::type state) {
    if (state != orv::qmt::wmio::WmioState::Connected) return;
    if (m_dbSetup->profile().isDisabled) return;
    m_sockets->orvIm().sendFromQueue();
    m_link.updateSetupState();
}

void Main::prv_manageServiceBook(pt::time_duration const& delay) { m_serviceBook->manage(delay); }

// The profile and the start's notice publish themselves again; the transport's records and its key
// are the service book's.
void Main::prv_daemonReturned() {
    MAIN_LOG(4) << "The platform daemon is back; making its service records again";
    prv_manageServiceBook(pt::seconds(0));
}

void Main::keepStartNotice(std::unique_ptr<device::StartNotice> notice) { m_startNotice = std::move(notice); }

std::unique_ptr<core::EmailMigrationListener> Main::prv_createEmailMigrationClient(
    orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::pps::ConnectionOptions const& options,
    std::function<void(std::string const& token)> tokenCallback) {
    try {
        return std::make_unique<device::EmailMigrationClient>(loop, "pavcore", std::move(tokenCallback), path, options);
    } catch (orv::pps::open_error const& e) {
        MAIN_LOG(3) << "Can't create EmailMigrationClient: " << e.what();
        return nullptr;
    }
}

// A store that can't be opened or made for want of room or a failing disk is no reason to end:
// the core says so and tries again, and starts once the disk takes its store. A stop meanwhile
// ends it cleanly.
std::unique_ptr<Main> newMain(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name) {
    // The UI reads why the core does not serve it yet; a core that ended while it waited leaves
    // no stale wait behind once it runs.
    auto notice = std::make_unique<device::StartNotice>(loop, orv::pps::Path(device::StartNotice::st_path));
    std::string waited;
    // The store's errors of each try are said at the first.
    orv::log::SaidOnce said;
    for (;;) {
        try {
            orv::log::SaidOnce::Try const trying(said);
            auto main = std::unique_ptr<Main>(new Main(loop, config, name, [](int status) { std::exit(status); }));
            notice->waitsFor("");
            main->keepStartNotice(std::move(notice));
            if (!waited.empty())
                ORV_LOG(3) << "[STARTUP] The phone's storage takes the messages store again: pavcore starts";
            return main;
        } catch (orv::db::db_error const& e) {
            int const code = e.resultCode() & 0xFF;
            if (code != SQLITE_FULL && code != SQLITE_IOERR) throw;
            std::string const what = code == SQLITE_FULL ? "storageFull" : "storageError";
            // Said when the wait starts or its reason changes, not at each try.
            if (what != waited) {
                notice->waitsFor(what);
                ORV_LOG(3) << "[STARTUP] "
                           << (code == SQLITE_FULL ? "The phone's storage is full" : "The phone's storage fails")
                           << ": pavcore can't open its messages store; it starts once the store can be written, "
                              "trying again every "
                           << st_storeRetryMs / 1000 << " s (" << e.what() << ")";
            }
            waited = what;
        }
        for (long waited = 0; waited < st_storeRetryMs; waited += st_stopCheckMs) {
            if (orv::main::Main::stopRequested()) return nullptr;
            ::usleep(st_stopCheckMs * 1000);
        }
        if (orv::main::Main::stopRequested()) return nullptr;
    }
}

}  // namespace pav::main
