// The root component of pavcore: builds the core's services in one fixed order, each from the
// configuration keys read just before it, binds the callbacks through which they reach one
// another, and takes them down in reverse.
#ifndef PAV_MAIN_MAIN_H
#define PAV_MAIN_MAIN_H

#include "crypto/keystead/Context.h"
#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/device/CclClient.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "protocol/qmt/wmio/WmioState.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/io/Clock.h"
#include "runtime/main/Main.h"
#include "runtime/pps/ConnectionOptions.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <functional>
#include <memory>
#include <string>

namespace orv::db {
class Batch;
}
namespace orv::io {
class AsyncLoop;
}
namespace orv::main {
class Config;
}
namespace orv::navigator {
class NavigatorClient;
}
namespace orv::pps {
class Path;
}
namespace orv::qmt::wmio {
class WmioStatusMonitor;
}

namespace pav::channels {
class ChannelVazozizur;
class ProfileVazozizur;
}  // namespace pav::channels
namespace pav::core {
class CmimeVazozizur;
class KeptSends;
class DirectoryWhitelist;
class InternalVazozizur;
class InvitationManager;
class QmtInvitationPeerLink;
class EmailMigrationListener;
class FileTransferManager;
class LocationUpdater;
class QmtVazozizur;
class TimeZoneUpdater;
class UiVazozizur;
namespace detail {
class ImageProcessor;
}
}  // namespace pav::core
namespace pav::device {
class AuthmanClient;
class DialogClient;
class EmailInvitationClient;
class LocationClient;
class MediaControllerClient;
class NavigatorBackground;
class Notifier;
class PpsServer;
class ProfilePublisher;
class ProxyServer;
class PushClient;
class StartNotice;
class TimeZoneClient;
class WmidClient;
}  // namespace pav::device

namespace pav::platform {
class PlatformVazozizur;
}

namespace pav::main {

class Main {
public:
    class Settings;
    class DbSetup;
    class Sockets;
    class ServiceBook;
    // Ends the process at once with the status (a data wipe takes this road).
    using ExitFunction = std::function<void(int)>;

    // The program name is not used; the configuration is read here only, never kept.
    Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name, ExitFunction exitFunction);
    ~Main();
    Main(Main const&) = delete;
    Main& operator=(Main const&) = delete;

    // The start's notice, published since before the core was built, lives as long as the core.
    void keepStartNotice(std::unique_ptr<device::StartNotice> notice);

private:
    // The handlers bound to other components.
    void prv_transportStateChanged(orv::qmt::wmio::WmioState::type state);
    void prv_manageServiceBook(boost::posix_time::time_duration const& delay);
    // The daemon ended and came back: what it held for the core is made again.
    void prv_daemonReturned();
    static std::unique_ptr<core::EmailMigrationListener> prv_createEmailMigrationClient(
        orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::pps::ConnectionOptions const& options,
        std::function<void(std::string const& token)> tokenCallback);

private:
    // The pieces built with callbacks into this object, in the order of the members they fill.
    std::unique_ptr<device::PpsServer> prv_newUiServer(orv::main::Config const& config);
    std::unique_ptr<device::AuthmanClient> prv_newAuthman();
    std::unique_ptr<core::FileTransferManager> prv_newFileTransferManager(orv::main::Config const& config);
    std::unique_ptr<core::InvitationManager> prv_newInvitationManager();
    std::unique_ptr<device::PpsServer> prv_newPlatformServer(orv::main::Config const& config);
    std::unique_ptr<device::PpsServer> prv_newInternalServer(orv::main::Config const& config);
    std::unique_ptr<core::CmimeVazozizur> prv_newCmime();
    std::unique_ptr<ServiceBook> prv_newServiceBook(orv::main::Config const& config);
    int prv_openTransmittable(std::string const& file);
    // The wiring once every member is built, in this order.
    void prv_wireUiLinks();
    void prv_wireStore(orv::main::Config const& config);
    void prv_wireClients(orv::main::Config const& config);
    void prv_wireStart();

    // Members in construction order; each comment names the later pieces that join at its place.
    orv::io::AsyncLoop& m_loop;
    // The service's time; the store hands it to what it keeps and to the services over it.
    orv::io::Clock const m_clock;
    std::unique_ptr<Settings> m_settings;
    device::CclClient m_metrics;
    std::unique_ptr<DbSetup> m_dbSetup;
    // The master store's batch: the UI requests, datagrams and delivery reports waiting together
    // share one commit, and their answers wait for it.
    std::unique_ptr<orv::db::Batch> m_batch;
    crypto::keystead::ContextHolder m_random;
    orv::http::Curl m_curl;
    orv::http::Multi m_multi;
    std::unique_ptr<device::ProfilePublisher> m_profilePublisher;
    std::unique_ptr<orv::navigator::NavigatorClient> m_navigator;
    std::unique_ptr<device::NavigatorBackground> m_navigatorBackground;
    std::unique_ptr<device::PushClient> m_push;
    std::unique_ptr<device::Notifier> m_notifier;
    std::unique_ptr<device::PpsServer> m_uiServer;
    std::unique_ptr<device::DialogClient> m_dialogs;
    std::unique_ptr<core::detail::ImageProcessor> m_imageProcessor;
    std::unique_ptr<device::AuthmanClient> m_authman;
    // The transmit whitelist moves into the file transfer manager's configuration when the manager
    // is built here; until then the manager is the bare type the server link and the conversation
    // manager hold a reference to.
    std::unique_ptr<core::DirectoryWhitelist> m_transmitWhitelist;
    std::unique_ptr<core::FileTransferManager> m_fileTransferManager;
    core::ConversationManager m_conversationManager;
    // The invitation manager and its road to new contacts through the server link.
    std::unique_ptr<core::QmtInvitationPeerLink> m_invitationLink;
    std::unique_ptr<core::InvitationManager> m_invitationManager;
    std::unique_ptr<channels::ProfileVazozizur> m_profileVazozizur;
    // Held by value: the conversation manager built before it keeps a reference.
    core::UiVazozizur m_uiVazozizur;
    // The "platform" object and the application platform behind it, the server link's and the UI
    // request service's PlatformReceiver.
    std::unique_ptr<device::PpsServer> m_platformServer;
    // By value: the UI request service built before it keeps a reference.
    platform::PlatformVazozizur m_platform;
    // The "internal" object: call events from the phone's own services.
    std::unique_ptr<core::InternalVazozizur> m_internal;
    std::unique_ptr<device::PpsServer> m_internalServer;
    std::unique_ptr<Sockets> m_sockets;
    // By value: the sockets and the conversation manager built before it keep a reference.
    core::QmtVazozizur m_link;
    bool m_experimentalEp2pAddressing;
    // The CMIME vazozizur: receives the CMIME socket's datagrams.
    std::unique_ptr<core::CmimeVazozizur> m_cmime;
    // What the transports' queues hold for the groups service and the invitations by PIN, kept
    // in the store until it goes.
    std::unique_ptr<core::KeptSends> m_keptSends;
    std::unique_ptr<device::EmailInvitationClient> m_emailInvitations;
    // The transport proxy server ("proxy"): the groups service's road to the transport.
    std::unique_ptr<device::ProxyServer> m_proxy;
    std::unique_ptr<device::MediaControllerClient> m_mediaController;
    std::unique_ptr<orv::qmt::wmio::WmioStatusMonitor> m_transportStatus;
    std::unique_ptr<core::LocationUpdater> m_locationUpdater;
    std::unique_ptr<device::LocationClient> m_location;
    std::unique_ptr<core::TimeZoneUpdater> m_timeZoneUpdater;
    std::unique_ptr<device::TimeZoneClient> m_timeZone;
    std::unique_ptr<device::WmidClient> m_wmid;
    // By value: the server link built before it keeps a reference.
    channels::ChannelVazozizur m_channels;
    std::unique_ptr<ServiceBook> m_serviceBook;
    std::unique_ptr<device::StartNotice> m_startNotice;
};

// The frame's factory for pavcore: the root component with an exit function that ends the
// process through exit().
std::unique_ptr<Main> newMain(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name);

}  // namespace pav::main

template <>
inline std::unique_ptr<pav::main::Main> orv::main::Main::newComponent<pav::main::Main>(io::AsyncLoop& loop,
                                                                                       Config const& config,
                                                                                       std::string const& name) {
    return pav::main::newMain(loop, config, name);
}

#endif
