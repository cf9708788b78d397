// The application platform's centre: serves the "platform" object, keeps one application object
// per connected client, sends for them, and is the service's PlatformReceiver.
#ifndef PAV_PLATFORM_PLATFORMVAZOZIZUR_H
#define PAV_PLATFORM_PLATFORMVAZOZIZUR_H

#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/device/AppCatalog.h"
#include "pavcore/device/AuthmanClient.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}
namespace orv::orv_im {
class Address;
class PluginInfo;
}  // namespace orv::orv_im
namespace pav::core {
class ConversationManager;
class QmtVazozizur;
class UiVazozizur;
namespace detail {
class ImageProcessor;
}
}  // namespace pav::core
namespace pav::data {
class IdGenerator;
class Profile;
class ProfileApp;
class Uri;
}  // namespace pav::data
namespace pav::db {
class MasterDb;
}
namespace pav::device {
class DialogClient;
class NavigatorBackground;
}  // namespace pav::device
namespace pav::metrics {
class Emitter;
}

namespace pav::platform {

class Application;

class PlatformVazozizur final : public core::PlatformReceiver {
public:
    // One text to one client of the "platform" object.
    using Send = std::function<bool(std::string const& clientId, std::string const& json)>;
    using GetAppDname = std::function<std::string(int gid)>;
    using Predicate = std::function<bool()>;
    using CanAppConnect = std::function<bool(std::string const& dname)>;

    PlatformVazozizur(db::MasterDb& db, metrics::Emitter const& metrics, Send send, data::Profile& profile,
                      core::UiVazozizur& uiVazozizur, core::QmtVazozizur& qmtVazozizur,
                      core::ConversationManager& conversationManager, device::DialogClient& dialogClient,
                      device::AuthmanClient& authman, device::NavigatorBackground& navigator,
                      data::IdGenerator& idGenerator, orv::io::AsyncLoop& loop,
                      core::detail::ImageProcessor& imageProcessor, std::string const& appsDirectory,
                      CanAppConnect canAppConnect, Predicate isTransportConnected,
                      boost::posix_time::time_duration registrationRetryInterval, GetAppDname getAppDname,
                      Predicate areRadiosOff, std::string const& cataloguePath);
    ~PlatformVazozizur();

    // The platform PPS server's callbacks.
    void receive(std::string const& clientId, std::string const& json);
    void clientConnected(std::string const& clientId, int gid, int pid);
    void clientDisconnected(std::string const& clientId);
    // The authorization manager's change callback.
    void handleAppCapabilityChangeEvent(std::string const& dname, device::AuthmanClient::Capability::type capability,
                                        bool allowed);
    void handleDismissRegistrationDialog(std::uint64_t dialogId, unsigned buttonIndex);

    // Sending to applications; the server's result is not looked at.
    void send(std::string const& clientId, std::string const& json) const;
    void sendList(std::string const& clientId, protocol::Texts const& texts) const;
    void sendStreamError(std::string const& clientId, std::string const& streamId) const;
    void sendContactPickerResponse(std::string const& clientId, bool success,
                                   boost::optional<std::string> const& errorCode) const;
    void sendProfileChangeResponse(std::string const& clientId, std::string const& errorCode, bool status) const;

    boost::optional<int> lastPausedApplication() const { return m_lastPausedApplication; }
    void setLastPausedApplication(boost::optional<int> gid) { m_lastPausedApplication = gid; }
    device::DialogClient& dialogClient() const { return m_dialogClient; }
    // The connected applications by client id.
    std::map<std::string, std::unique_ptr<Application>> const& clients() const { return m_clients; }
    device::AppCatalog& appCatalog() { return *m_appCatalog; }

    // Profile-change dialogs' answers and the platform messages with contacts
    // (PlatformVazozizurProfile.cpp, PlatformVazozizurMessages.cpp).
    void handleDismissPersonalMessageDialog(unsigned buttonIndex, std::string const& clientId,
                                            std::string const& personalMessage, std::int64_t pcid);
    void handleDismissStatusDialog(unsigned buttonIndex, std::string const& clientId, std::string const& status,
                                   bool busy, std::int64_t pcid);
    // For a contact whose vazozizur is too old: stores the pending invitation with its text in one
    // transaction, then sends the text; database errors propagate.
    void sendDownloadInvitationText(data::ProfileApp const& app, data::Contact const& contact);
    // The address of the vazozizur's download page, at the end of a text invitation.
    static char const* const downloadPage;

    // PlatformReceiver.
    void setupStateChanged(data::SetupState::type state) override;
    void disabledChanged(bool disabled) override;
    void profileChanged(boost::optional<std::string> const& displayName,
                        boost::optional<std::string> const& personalMessage,
                        boost::optional<std::string> const& currentStatus,
                        boost::optional<bool> const& showBusy) override;
    void avatarChanged(std::string const& avatarId) override;
    void contactStatusChanged(data::User const& contact, boost::optional<std::string> const& personalMessage,
                              boost::optional<std::int64_t> const& personalMessageTpaUri,
                              boost::optional<std::string> const& currentStatus,
                              boost::optional<bool> const& showBusy) override;
    void contactDisplayNameChanged(data::User const& contact, std::string const& displayName) override;
    void contactAvatarChanged(data::User const& contact, std::string const& avatarId) override;
    void contactClientVersionChanged(data::Contact const& contact, orv::orv_im::ClientVersion::type version) override;
    void contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) override;
    void appBoxItemRemoved(data::AppBoxItem const& item) override;
    bool downloadPickerRequested(std::int64_t pcid) override;
    void downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) override;
    bool launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) override;
    void receivePlatformNotification(orv::orv_im::PlatformNotification const& message,
                                     data::User const& sender) override;
    void receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const& message,
                                     data::User const& sender) override;
    void receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& message) override;
    void receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message) override;

    // Registration requests and their answers, removal of applications, capability changes and
    // application boxes.
    struct PendingRegistration {
        std::uint32_t requestId;
        std::string dname;
        std::string clientId;
        std::uint32_t sentAt;  // seconds since the epoch
    };
    // Wall-clock seconds since the epoch, from the store's clock.
    std::uint32_t now() const;
    bool canSendRegistrationRequest(std::string const& dname, std::uint32_t now) const;
    bool sendPlatformRegistrationRequest(boost::optional<std::uint32_t>& requestId, std::string const& clientId,
                                         std::string const& uuid, std::string const& name, std::string const& version,
                                         std::string const& vendor, boost::optional<std::string> const& storeId,
                                         boost::optional<std::uint32_t> const& appType);
    void addPendingRegistration(std::uint32_t requestId, std::string const& dname, std::string const& clientId,
                                std::uint32_t sentAt);
    std::vector<PendingRegistration> const& pendingRegistrations() const { return m_pendingRegistrations; }
    bool sendPlatformUnregistrationRequest(std::int64_t pcid, std::int64_t appInstId);
    // Database errors reach the caller.
    void removeApps(std::vector<std::unique_ptr<data::ProfileApp>> const& apps);
    void handleAppConnectedChanged(std::string const& dname, bool connected);
    void setAppBoxVisible(std::string const& dname, bool show);
    bool sendDownloadInvite(data::ProfileApp const& app, std::vector<orv::orv_im::Address> const& recipients);
    Application* findApplicationByPcid(std::int64_t pcid) const;

private:
    friend class PlatformVazozizurTestPeer;
    Application* prv_findApplication(std::string const& dname) const;
    void prv_sendPlatformContactAdd(data::User const& user, std::int64_t pcid);
    void prv_sendPlatformContactRemove(data::Uri const& user, std::int64_t pcid);
    void prv_acceptDownloadInvitation(orv::orv_im::PluginInfo const& info, data::User const& sender);

    // The applications the catalogue reports uninstalled or changed.
    void prv_handleAppsRemovedEvent(std::set<int> const& gids);
    void prv_sendSharingAppBox(std::string const& dname);
    void prv_notifyContactsOfAppState(std::string const& dname, bool connected);
    void prv_checkRegistrationResult(orv::orv_im::PlatformRegistrationResponse const& message);
    db::MasterDb& m_db;
    metrics::Emitter const& m_metrics;
    Send m_send;
    data::Profile& m_profile;
    core::UiVazozizur& m_uiVazozizur;
    core::QmtVazozizur& m_qmtVazozizur;
    core::ConversationManager& m_conversationManager;
    std::map<std::string, std::unique_ptr<Application>> m_clients;
    device::DialogClient& m_dialogClient;
    data::IdGenerator& m_idGenerator;
    device::AuthmanClient& m_authman;
    device::NavigatorBackground& m_navigator;
    CanAppConnect m_canAppConnect;
    Predicate m_isTransportConnected;
    boost::posix_time::time_duration m_registrationRetryInterval;
    GetAppDname m_getAppDname;
    Predicate m_areRadiosOff;
    std::unique_ptr<device::AppCatalog> m_appCatalog;
    core::detail::ImageProcessor& m_imageProcessor;
    boost::optional<int> m_lastPausedApplication;
    // Registration.
    std::vector<PendingRegistration> m_pendingRegistrations;
    std::map<std::string, bool> m_showAppBoxCache;
    std::map<std::string, bool> m_connectedCache;
};

}  // namespace pav::platform

#endif
