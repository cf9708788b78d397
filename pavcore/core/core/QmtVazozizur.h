// The core's one link to the vazozizur servers: every ORV_IM and KEYNEGO datagram of the account
// comes in through receive, every server message of the core goes out through its sends, and the
// delivery reports of the three transport sockets end here. The protocol handlers of registration,
// contacts, presence and the application platform are members of this class.
#ifndef PAV_CORE_QMTVAZOZIZUR_H
#define PAV_CORE_QMTVAZOZIZUR_H

#include "crypto/keystead/Context.h"
#include "pavcore/core/core/Media.h"
#include "pavcore/core/core/SetupError.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServiceRequestCode.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/ReceiveResult.h"
#include "protocol/qmt/SendResult.h"
#include "runtime/io/Clock.h"
#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orv::io {
class AsyncLoop;
}
namespace pav::key_nego {
struct Serx;
}
namespace orv::orv_im {
class Address;
class ChannelAddress;
class DisplayImageUpdate;
class NotificationDataBlob;
class SetDisplayImage;
class SetDisplayImageResponse;
class ContactListUpdate;
class ContactListUpdateResponse;
class EmailAuthenticationResponse;
class ReRegistrationRequest;
class RegistrationResponse;
class WmidAuthenticationResponse;
class Deserializer;
class Serializer;
class SubMessageTle;
class TextMessage;
class ContactKeyExchange;
class DeleteContactBlob;
// Profile, service, application-box, platform-control and device-switch messages.
class AppBox;
class AppBoxItemIconRequest;
class AppBoxItemIconResponse;
class AppBoxUpdateRequest;
class AppBoxUpdateResponse;
class AppIconRequest;
class AppIconResponse;
class DeviceSwitchConfirm;
class DeviceSwitchResponse;
class DeviceSwitched;
class PlatformControlMultiRequest;
class PlatformControlRequest;
class ServiceRequest;
class UserProfileResponse;
// Contact verification, contacts' changes and locations.
class ChangeInfoBlob;
class ContactVerification;
class DeviceProfileResponse;
class PacketInfo;
class RegistrationInfo;
}  // namespace orv::orv_im
namespace pav::db {
class MasterDb;
}
namespace pav::data {
class Contact;
class IdGenerator;
class Location;
class Profile;
class ProfileApp;
class TextMessage;
class User;
}  // namespace pav::data

namespace pav::core {

class ChannelReceiver;
class ConversationReceiver;
class EmailMigrationListener;
class FileTransferReceiver;
class InviteAcceptedReceiver;
class PlatformReceiver;
class UiVazozizur;

class QmtVazozizur {
public:
    struct Config {
        std::chrono::microseconds publicKeyTolerance{std::chrono::seconds(18000)};
        std::chrono::microseconds retryDelay{std::chrono::seconds(300)};
        std::chrono::microseconds reconnectDelay{std::chrono::seconds(3600)};
        std::chrono::microseconds clientStatusSendDelay{std::chrono::seconds(86400)};
        std::chrono::microseconds clientStatusRetryDelay{std::chrono::seconds(3600)};
        int orvImSetupLogLevel = 7;
        // The secret every device derives its key-exchange key pairs from.
        std::string keyExchangeSecret = "PavContact";
    };

    struct SendResult {
        enum type : std::uint32_t {
            Sent = 0,
            Queued = 1,
            QueueFull = 2,
            PermanentFailure = 3,
            NotRegistered = 4,
            MessageOutstanding = 5,
        };
    };
    // The result with the transport message id the send took (taken even when it failed).
    using SendOutcome = std::pair<SendResult::type, std::uint32_t>;

    // Thrown by a handler of an inbound message to refuse it. Only a transient refusal (the store
    // was busy, locked, full or failed to read or write) is answered NotDelivered, so that the
    // server delivers the frame again; any other refusal is answered Delivered and dropped.
    struct not_delivered : std::runtime_error {
        explicit not_delivered(std::string const& text, bool transient = false)
            : std::runtime_error(text), m_transient(transient) {}
        bool transient() const { return m_transient; }

    private:
        bool m_transient;
    };

    // An outstanding request to the server: at most one per message type.
    struct ServerRequest {
        std::int32_t requestId = 0;
        std::uint32_t qmtId = 0;
        std::uint8_t type = 0;
        std::uint32_t sentTime = 0;  // seconds since the epoch; 0 while queued by the rate limiter
    };

    using IsTransportConnected = std::function<bool()>;
    using SendOrvIm = std::function<orv::qmt::RateLimiter::SendResult::type(
        orv::qmt::MessageOut const&, orv::qmt::RateLimiter::DequeueFunction const&, bool allowQueue)>;
    using SendKeyNego = std::function<orv::qmt::SendResult::type(orv::qmt::MessageOut const&)>;
    using ProxyOrvIm =
        std::function<void(unsigned char type, orv::qmt::Endpoint const& source, char const* bytes, std::size_t size)>;
    using CreateEmailMigrationListener =
        std::function<std::unique_ptr<EmailMigrationListener>(std::function<void(std::string const& token)>)>;
    // Whether the application of a name may connect: the filter of the local user's applications
    // that contacts hear of.
    using MayAppConnect = std::function<bool(std::string const& dname)>;
    using Dequeue = orv::qmt::RateLimiter::DequeueFunction;

    // Sends nothing and schedules nothing. Reads the blocked-traffic flag from the store, whose
    // failure propagates.
    QmtVazozizur(orv::io::AsyncLoop& loop, db::MasterDb& db, crypto::keystead::ContextHolder const& crypto,
                 data::Profile& profile, UiVazozizur& uiVazozizur, ChannelReceiver& channelReceiver,
                 PlatformReceiver& platformReceiver, FileTransferReceiver& fileTransferManager,
                 ConversationReceiver& conversationManager, InviteAcceptedReceiver& invitationManager,
                 data::IdGenerator& idGenerator, IsTransportConnected isTransportConnected, SendOrvIm sendOrvIm,
                 SendKeyNego sendKeyNego, ProxyOrvIm proxyOrvIm,
                 CreateEmailMigrationListener createEmailMigrationListener, MayAppConnect mayAppConnect,
                 Config const& config);
    ~QmtVazozizur();
    QmtVazozizur(QmtVazozizur const&) = delete;
    QmtVazozizur& operator=(QmtVazozizur const&) = delete;

    // Receive callback of the ORV_IM and KEYNEGO sockets. Nothing a handler throws leaves it.
    orv::qmt::ReceiveResult::type receive(orv::qmt::MessageIn const& message, std::string const& contentType);
    void receiveOrvImDeliveryInfo(orv::qmt::DeliveryInfo const& info);
    // The ORV_IM socket opened again after the transport went away: the texts it had sent, whose
    // delivery reports are lost, go again, and so do the requests to the server still waiting.
    void orvImReportsLost();
    void receiveKeyNegoDeliveryInfo(orv::qmt::DeliveryInfo const& info);
    void receiveCmimeDeliveryInfo(orv::qmt::DeliveryInfo const& info);

    // Sends; failures are results, never exceptions.
    SendOutcome sendToServer(orv::orv_im::MessageTle const& message, bool allowQueue, Dequeue const& dequeue,
                             bool force);
    // The packet id is drawn here unless the caller drew it beforehand (nextPacketId) to store it first.
    SendOutcome sendToContacts(orv::orv_im::MessageTle const& message, std::vector<orv::orv_im::Address> const& users,
                               bool includeOwnPins, bool wantAck, Dequeue const& dequeue,
                               boost::optional<std::uint32_t> const& packetId = boost::none);
    std::uint32_t nextPacketId() { return prv_nextId(); }
    // Tells a removed contact, at its address text, to drop us.
    void sendDeleteContactBlob(std::string const& address, std::string const& encryptedKey);
    SendOutcome sendServiceRequest(orv::orv_im::ServiceRequestCode::type requestCode,
                                   std::unique_ptr<orv::orv_im::PluginInfo> pluginInfo,
                                   std::vector<orv::orv_im::Address> const& users);
    SendOutcome sendSubMessage(orv::orv_im::SubMessageTle const& subMessage, orv::orv_im::Address const& user);
    // Channel chats: from a channel to a user, or from a user to a channel.
    SendOutcome sendAddressed(orv::orv_im::TextMessage const& message, orv::orv_im::ChannelAddress const& from,
                              orv::orv_im::Address const& to, bool allowQueue, Dequeue const& dequeue);
    SendOutcome sendAddressed(orv::orv_im::TextMessage const& message, orv::orv_im::Address const& from,
                              orv::orv_im::ChannelAddress const& to, bool allowQueue, Dequeue const& dequeue);
    // A TLE the groups service serialized; no PINs: to the server. The dequeue function hears when a
    // queued one leaves the queue.
    SendOutcome sendProxied(std::vector<std::string> const& pins, char const* tle, std::size_t size,
                            Dequeue const& dequeue = Dequeue());
    // Channel invitations: the acknowledgement that the user accepted an inviter's invitation;
    // false (logged) when it can be neither sent nor queued.
    bool sendChannelInvitationAccepted(std::uint32_t invitationId, orv::orv_im::Address const& inviter);

    // A request (a server message with a requestId); MessageOutstanding while one of its type is.
    template <typename Request>
    SendOutcome sendServerRequest(Request const& request, bool force) {
        std::uint32_t const id = prv_nextId();
        std::string frame;
        if (!prv_serialize(request, frame, false)) return {SendResult::PermanentFailure, id};
        return {prv_sendRequest(frame, request.typeCode(), static_cast<std::int32_t>(request.requestId()), id, force),
                id};
    }
    template <typename Request>
    SendOutcome sendServerRequestWithHeader(Request const& request, orv::orv_im::Address const& to) {
        std::uint32_t const id = prv_nextId();
        std::string frame;
        if (!prv_serializeWithHeader(to, request, frame, false)) return {SendResult::PermanentFailure, id};
        return {prv_sendRequest(frame, request.typeCode(), static_cast<std::int32_t>(request.requestId()), id, false),
                id};
    }
    // True when sent or queued (the row then carries the requestId), or while one is outstanding.
    template <typename Request>
    bool sendContactListRequest(Request const& request, std::int64_t rowId, std::int32_t requestId) {
        SendResult::type const result = sendServerRequest(request, false).first;
        if (result == SendResult::Sent || result == SendResult::Queued) {
            prv_setContactListRequestId(rowId, requestId);
            return true;
        }
        return result == SendResult::MessageOutstanding;
    }

    // Forgets requests old enough to be retried (all of them with force) and a KeyNego in flight.
    void clearOutstandingRequests(bool force);
    // Probes a disabled service with an empty KeyNego, at most once a minute.
    void checkServiceStillDisabled();
    // The setup-state driver: from the profile, decides and sends the next account request.
    void checkSetupState();
    // The driver as the rest of the core starts it (the UI request service after it changed the
    // setup data of the profile, the transport once it is up): a store that can't record what the
    // next request needs (its id, its password) leaves the requests waiting, tried again every
    // st_storeRetryMs until the store takes them, and says so once.
    void updateSetupState();
    static constexpr std::int64_t st_storeRetryMs = 2000;
    // Key negotiation: sends the Nego unless one is in flight.
    boost::optional<SetupError::type> sendKeyNegoNego();
    // E-mail recovery step of the driver.
    boost::optional<SetupError::type> sendEmailAuthenticationRequest();

    // The outstanding requests in ascending requestId.
    std::vector<ServerRequest> outstandingRequests() const;

    // Presence, now playing, the client status and avatars (QmtVazozizurPresence.cpp,
    // QmtVazozizurAvatars.cpp).
    // The monotonic clock and timer queue of these timers: the loop's unless a test sets its own.
    struct Timers {
        std::function<orv::io::TimePoint()> now;
        std::function<void(boost::shared_ptr<orv::io::TimerTask> const&)> schedule;
    };
    void setTimers(Timers timers);
    // The profile's status notification; programmatic selects the notification type.
    void sendStatusUpdate(std::vector<orv::orv_im::Address> const& recipients, bool programmatic,
                          std::string const& personalMessage, boost::optional<std::int64_t> const& pcid,
                          std::string const& status, bool busy, boost::optional<std::string> const& countryCode,
                          boost::optional<std::string> const& timeZone, bool includeOwnPins);
    void sendMediaUpdate(boost::optional<Media> const& media);

    // Uploads the profile picture (Part of the UI's and the applications' avatar change).
    void sendDisplayImage(boost::optional<std::int64_t> const& pcid) { prv_sendSetDisplayImage(pcid); }
    // Contact-list synchronisation: sends the head of the queue of contact-list requests; false when
    // it stays unsent for a later call.
    bool processContactListRequests();

    // Profile and service requests, application boxes and icons, application control and the
    // device switch (QmtVazozizurProfileRequests.cpp, QmtVazozizurAppBoxes.cpp,
    // QmtVazozizurPlatformControl.cpp, QmtVazozizurDeviceSwitch.cpp).
    void sendDisplayName(std::vector<orv::orv_im::Address> const& addresses, std::string const& displayName,
                         bool includeOwnPins);
    void sendDisplayImageHash(std::vector<orv::orv_im::Address> const& addresses);

    // The user's changed profile to the server; before the registration it waits for the setup
    // check that follows it.
    void sendUserProfileUpdateRequest();
    void sendPlatformNotification(std::vector<std::unique_ptr<data::ProfileApp>> const& apps,
                                  std::vector<orv::orv_im::Address> const& addresses, std::uint32_t platformState,
                                  boost::optional<std::string> const& wmidEcoId, bool removed);
    void sendProfileApps(orv::orv_im::Address const& address, std::uint32_t flags);
    void sendPlatformNotificationToNewContacts(std::vector<data::Contact const*> const& contacts);
    bool sendAppBoxUpdateRequest(data::User const& user);

    // The answer to traffic from a peer the device does not accept; only once setup succeeded.
    void sendFailedContactVerification(orv::orv_im::Address const& address);

    // The one-contact form, through which every peer message to a single contact goes.
    SendOutcome sendToContact(orv::orv_im::MessageTle const& message, orv::orv_im::Address const& contact,
                              bool includeOwnPins, bool wantAck, Dequeue const& dequeue);

    // Disables on MfhServiceBlocked and Disabled; any other code re-enables when mayEnable is set.
    void updateServiceEnabled(orv::qmt::DeliveryInfo::Code code, boost::optional<std::string> const& contentType,
                              orv::qmt::DeliveryInfo const* info, bool mayEnable);

    // The UI's "locationSend" after it stored the location and its outbound message.
    void sendLocation(data::User const& recipient, data::Location const& location,
                      boost::optional<std::string> const& conversationId, data::TextMessage& message);

private:
    friend class QmtVazozizurTestPeer;

    // sendToContacts with the rate limiter's queue allowed apart from the delivery report.
    SendOutcome prv_sendToUsers(orv::orv_im::MessageTle const& message, std::vector<orv::orv_im::Address> const& users,
                                bool includeOwnPins, bool wantAck, bool allowQueue, Dequeue const& dequeue,
                                boost::optional<std::uint32_t> const& packetId = boost::none);

    // Contact encryption keys and contact deletion.
    bool prv_sendContactKeyExchangeRequest(data::Contact const& contact);
    void prv_sendKeyExchange(orv::orv_im::ContactKeyExchange const& message, orv::orv_im::Address const& contact);
    void prv_receiveContactKeyExchange(orv::orv_im::ContactKeyExchange const& message, data::User const& user,
                                       data::Contact const& contact);
    bool prv_updateContactEncryptionKey(std::int64_t contactId, std::string const& publicKey,
                                        std::string const& privateKey);
    void prv_receiveDeleteContactBlob(orv::orv_im::DeleteContactBlob const& message,
                                      orv::orv_im::Address const& source);

    // 1 blocks, 2 unblocks (result 0); anything else fails with 2. The caller stores newBlockState.
    int prv_handleAdminBlockCommand(std::string const& via, std::int64_t pcid, std::int64_t appInstId,
                                    std::uint32_t command, boost::optional<bool>& newBlockState);
    std::string prv_randomUpperCaseString(std::size_t n);
    static bool prv_parsesAsDouble(std::string const& text);
    orv::qmt::Endpoint prv_serverEndpoint() const;
    void prv_scheduleClientStatus(std::chrono::microseconds delay);
    void prv_onClientStatusTimer();
    bool prv_sendClientStatus();
    bool prv_clientStatusPending() const;
    void prv_sendNotificationDataBlob(std::vector<orv::orv_im::Address> const& recipients, std::int32_t notifType,
                                      boost::optional<std::string> const& personalMessage,
                                      boost::optional<std::int64_t> const& pcid, std::string const& status, bool busy,
                                      boost::optional<std::string> const& countryCode,
                                      boost::optional<std::string> const& timeZone, bool includeOwnPins);
    void prv_handleNotificationDataBlob(orv::orv_im::NotificationDataBlob const& message,
                                        orv::orv_im::Address const& sender);
    void prv_sendSetDisplayImage(boost::optional<std::int64_t> const& pcid);
    void prv_handleSetDisplayImageResponse(orv::orv_im::SetDisplayImageResponse const& message);
    void prv_sendDisplayImageRequest(std::vector<std::int64_t> const& registrationIds,
                                     std::vector<std::string> const& passwords, std::vector<std::string> const& hashes);
    void prv_requestAvatar(std::int64_t registrationId, std::string const& password, std::string const& hash);
    void prv_requestDirtyAvatars();
    void prv_handleDisplayImageUpdate(orv::orv_im::DisplayImageUpdate const& message);
    void prv_handleAvatarNotification(orv::orv_im::Address const& sender, boost::optional<std::string> const& hash);
    void prv_removeContactAvatar(orv::orv_im::Address const& sender);
    boost::optional<SetupError::type> prv_sendUserProfileGetRequest();
    void prv_sendUserProfileUpdateRequest();
    void prv_receiveUserProfileResponse(orv::orv_im::UserProfileResponse const& message,
                                        orv::qmt::Endpoint const& source);
    void prv_receiveServiceRequest(orv::orv_im::ServiceRequest const& message, data::User const& sender);
    // The user's presence and display name, as a presence request is answered.
    void prv_sendPresence(std::vector<orv::orv_im::Address> const& addresses);
    bool prv_isOwnApplication(std::int64_t pcid, std::int64_t appInstId) const;
    void prv_receivePlatformControlRequest(orv::orv_im::PlatformControlRequest const& message,
                                           orv::qmt::Endpoint const& source);
    void prv_receivePlatformControlMultiRequest(orv::orv_im::PlatformControlMultiRequest const& message,
                                                orv::qmt::Endpoint const& source);
    void prv_receiveAppBoxNotification(boost::optional<std::int64_t> const& pcid, orv::orv_im::Address const& sender);
    void prv_receiveAppBoxUpdateRequest(orv::orv_im::AppBoxUpdateRequest const& message, std::string const& senderPin);
    void prv_receiveAppBoxUpdateResponse(orv::orv_im::AppBoxUpdateResponse const& message, data::User const& sender);
    void prv_receiveAppBoxItemIconRequest(orv::orv_im::AppBoxItemIconRequest const& message,
                                          std::string const& senderPin);
    void prv_receiveAppBoxItemIconResponse(orv::orv_im::AppBoxItemIconResponse const& message,
                                           std::string const& senderPin);
    void prv_receiveAppIconRequest(orv::orv_im::AppIconRequest const& message, std::string const& senderPin);
    void prv_receiveAppIconResponse(orv::orv_im::AppIconResponse const& message, std::string const& senderPin);
    void prv_deviceSwitchStep();
    void prv_sendPinChange(std::vector<orv::orv_im::Address> const& addresses, orv::pin::Pin const& oldPin);
    boost::optional<SetupError::type> prv_sendDeviceSwitch();
    void prv_receiveDeviceSwitchResponse(orv::orv_im::DeviceSwitchResponse const& message,
                                         orv::qmt::Endpoint const& source);
    void prv_receiveDeviceSwitched(orv::orv_im::DeviceSwitched const& message, orv::qmt::Endpoint const& source);
    void prv_receiveDeviceSwitchConfirm(orv::orv_im::DeviceSwitchConfirm const& message,
                                        orv::orv_im::Address const& source);
    // Contact verification and device profiles, contacts' PIN and registration changes, the legacy
    // DeleteContactBlob and location sharing (QmtVazozizurContactVerification.cpp,
    // QmtVazozizurContactChanges.cpp, QmtVazozizurContactDeletion.cpp, QmtVazozizurLocation.cpp).
    void prv_sendDeviceProfileRequest(orv::orv_im::Address const& address, orv::pin::Pin const& pin, std::int64_t regId,
                                      std::string const& password);
    void prv_receiveDeviceProfileResponse(orv::orv_im::DeviceProfileResponse const& message);
    void prv_receiveContactVerification(orv::orv_im::ContactVerification const& message, data::User const& user,
                                        data::Contact const& contact);
    void prv_receiveRegistrationInfo(orv::orv_im::RegistrationInfo const& message, std::string const& pin);
    void prv_receiveChangeInfoBlob(orv::orv_im::ChangeInfoBlob const& message, orv::orv_im::Address const& source,
                                   orv::orv_im::PacketInfo const* packetInfo);
    void prv_handleLocationNotification(orv::orv_im::NotificationDataBlob const& message,
                                        orv::orv_im::Address const& sender);
    struct Inbound;
    using Route = std::function<void(Inbound&)>;

    // Receive (dispatch table and the handler templates).
    void prv_buildDispatchTable();
    orv::qmt::ReceiveResult::type prv_receiveOrvIm(orv::qmt::MessageIn const& message);
    void prv_receiveKeyNego(orv::qmt::MessageIn const& message);
    void prv_receiveText(Inbound& in);
    void prv_receiveSubMessage(Inbound& in);
    void prv_proxyToGroups(Inbound& in);
    void prv_proxyDecryptedPinUpdate(Inbound& in);
    bool prv_isFromServer(orv::qmt::Endpoint const& endpoint) const;
    std::string prv_sourcePin(orv::qmt::Endpoint const& endpoint) const;
    void prv_checkPacketHeaderSource(orv::orv_im::Address const& source, std::string const& pin);
    template <typename T>
    void prv_logReceivedFrom(T const& source, orv::orv_im::Tle const& message) const;
    template <typename T>
    bool prv_checkRequestId(T const& response, orv::qmt::Endpoint const& endpoint, std::uint8_t expectedType);
    int prv_orvImLogLevel() const;
    template <typename T, typename Handler>
    void prv_addFromServer(Handler handler);
    template <typename T, typename Handler>
    void prv_addResponse(std::uint8_t expectedType, Handler handler);
    template <typename T, typename Handler>
    void prv_addFromPin(Handler handler);
    template <typename T, typename Handler>
    void prv_addFromAddress(Handler handler);
    template <typename T, typename Handler>
    void prv_addFromContact(Handler handler);

    // Send.
    std::uint32_t prv_nextId();
    SendResult::type prv_send(orv::qmt::MessageOut const& message, std::uint8_t type, Dequeue const& dequeue,
                              bool allowQueue, bool force);
    bool prv_serialize(orv::orv_im::MessageTle const& message, std::string& frame, bool withInfo) const;
    bool prv_serializeWithHeader(orv::orv_im::Address const& to, orv::orv_im::MessageTle const& message,
                                 std::string& frame, bool withInfo) const;
    bool prv_serializeAddressed(std::string const& fromType, std::string const& from, std::string const& toType,
                                std::string const& to, orv::orv_im::TextMessage const& message,
                                std::string& frame) const;
    SendOutcome prv_sendAddressed(std::string const& fromType, std::string const& from, std::string const& toType,
                                  std::string const& to, orv::orv_im::TextMessage const& message, bool allowQueue,
                                  Dequeue const& dequeue);
    void prv_applyOutgoingBlocking(std::vector<orv::orv_im::Address> const& users, bool includeOwnPins,
                                   std::uint8_t type, std::set<std::string>& pins);
    orv::qmt::SendResult::type prv_sendKeyNego(orv::qmt::MessageOut const& message);
    // Logs and sends one key-negotiation message; its id, or none when the send failed (logged).
    boost::optional<std::uint32_t> prv_sendKeyNegoMessage(char const* name, orv::qmt::Endpoint const& endpoint,
                                                          std::string const& bytes, std::string const& printed);

    // Requests and delivery reports.
    SendResult::type prv_sendRequest(std::string const& frame, std::uint8_t type, std::int32_t requestId,
                                     std::uint32_t id, bool force);
    void prv_onRequestDequeued(orv::qmt::MessageOut const& message, orv::qmt::RateLimiter::DequeueReason::type reason,
                               std::int32_t requestId);
    void prv_removeRequest(std::int32_t requestId);
    void prv_setContactListRequestId(std::int64_t rowId, std::int32_t requestId);
    void prv_clearContactListRequestId(ServerRequest const& request);
    void prv_clearKeyNegoRequest();

    // Key negotiation and the encryption with its key.
    boost::optional<SetupError::type> prv_sendKeyNegoDevy(key_nego::Serx const& serx);
    void prv_reportSetupError(boost::optional<SetupError::type> const& error);
    bool prv_encryptPinAndEcoId(std::string const& request, std::string& encryptedPin, std::string& encryptedEcoId);
    bool prv_encryptMigrationEmail(std::string& encryptedEmail);
    bool prv_encryptPinAndEmail(std::string& encryptedPin, std::string& encryptedEmail);

    // Registration.
    boost::optional<SetupError::type> prv_sendNewRegistrationRequest();
    boost::optional<SetupError::type> prv_sendReRegistrationRequest();
    void prv_sendRecoveryRegistrationRequest();
    void prv_receiveReRegistrationRequest(orv::orv_im::ReRegistrationRequest const& message,
                                          orv::qmt::Endpoint const& source);
    void prv_receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message,
                                         orv::qmt::Endpoint const& source);
    bool prv_clearWmidIdentity();
    void prv_sendWmidState(bool verified);

    // E-mail and identity-account authentication.
    void prv_receiveEmailAuthenticationResponse(orv::orv_im::EmailAuthenticationResponse const& message,
                                                orv::qmt::Endpoint const& source);
    void prv_onEmailAuthenticationToken(std::string const& token);
    boost::optional<SetupError::type> prv_sendWmidAuthenticationRequest();
    void prv_receiveWmidAuthenticationResponse(orv::orv_im::WmidAuthenticationResponse const& message,
                                               orv::qmt::Endpoint const& source);
    std::int32_t prv_nextRequestId();

    // Presence.
    void prv_updateContactFromNotification(orv::orv_im::NotificationDataBlob const& message,
                                           orv::orv_im::Address const& sender);
    // True when the stored text changed.
    bool prv_updateNowPlaying(std::int64_t contactId, boost::optional<std::string> const& personalMessage,
                              boost::optional<std::int64_t> const& soundTrackDuration, bool playing);
    void prv_clearNowPlaying(std::int64_t contactId);
    boost::shared_ptr<orv::io::TimerTask> prv_startTimer(std::function<void()> callback, std::string const& name,
                                                         std::int64_t milliseconds);
    std::unique_ptr<orv::orv_im::PluginInfo> prv_pluginInfoOf(std::int64_t pcid, char const* what);
    SendResult::type prv_sendSetDisplayImageMessage(orv::orv_im::SetDisplayImage const& message,
                                                    std::vector<orv::orv_im::Address> const& destinations);
    // Contact-list synchronisation and applying the server's lists to the store.
    using ContactListCategories = std::vector<std::unique_ptr<orv::orv_im::Category>>;
    void prv_receiveContactListUpdate(orv::orv_im::ContactListUpdate const& message);
    void prv_receiveContactListDelta(orv::orv_im::ContactListUpdate const& message);
    void prv_receiveContactListUpdateResponse(orv::orv_im::ContactListUpdateResponse const& message);
    bool prv_applyContactListAddUpdate(ContactListCategories const& categories, std::uint32_t version,
                                       bool isCompleteList);
    bool prv_applyContactListRemove(ContactListCategories const& categories, std::uint32_t version);
    void prv_clearContactListAssembly();
    ContactListCategories m_pendingCategories;
    std::set<std::uint32_t> m_receivedSerials;
    std::uint32_t m_receivedParts = 0;
    std::uint32_t m_receivedContacts = 0;

    orv::io::AsyncLoop& m_loop;
    db::MasterDb& m_db;
    crypto::keystead::ContextHolder const& m_crypto;
    data::Profile& m_profile;
    UiVazozizur& m_uiVazozizur;
    ChannelReceiver& m_channelReceiver;
    PlatformReceiver& m_platformReceiver;
    FileTransferReceiver& m_fileTransferManager;
    ConversationReceiver& m_conversationManager;
    InviteAcceptedReceiver& m_invitationManager;
    data::IdGenerator& m_idGenerator;

    IsTransportConnected m_isTransportConnected;
    SendOrvIm m_sendOrvIm;
    SendKeyNego m_sendKeyNego;
    ProxyOrvIm m_proxyOrvIm;
    CreateEmailMigrationListener m_createEmailMigrationListener;
    // Never empty: without a test given, no application passes.
    MayAppConnect const m_mayAppConnect;
    Config const m_config;
    // The store's.
    orv::io::Clock const& m_clock;

    std::unique_ptr<orv::orv_im::Serializer> m_serializer;
    // By requestId (ascending iteration); lookups by type and by transport id walk it, as at most
    // one request per message type is outstanding.
    std::map<std::int32_t, ServerRequest> m_serverRequests;
    std::string m_keyNegoKey;
    std::uint32_t m_keyNegoRequestTime = 0;
    std::uint32_t m_keyNegoRequestId = 0;
    std::uint32_t m_lastServiceCheck = 0;
    std::uint32_t m_lastServiceProbeId = 0;
    std::uint32_t const m_serviceCheckInterval = 60;
    std::int32_t m_lastSetupState;
    std::uint32_t m_lastReconnect = 0;
    std::uint32_t m_lastAuthenticationEmailRequest = 0;
    std::unique_ptr<EmailMigrationListener> m_emailMigrationListener;
    bool m_anyOutgoingTrafficBlocked;
    std::map<std::uint8_t, Route> m_dispatch;
    // The pending presence timers, cancelled when the link goes.
    struct PresenceTimers {
        Timers hooks;
        boost::shared_ptr<orv::io::TimerTask> clientStatus;
        std::map<std::int64_t, boost::shared_ptr<orv::io::TimerTask>> nowPlayingClear;
        PresenceTimers() = default;
        PresenceTimers(PresenceTimers const&) = delete;
        PresenceTimers& operator=(PresenceTimers const&) = delete;
        ~PresenceTimers();
    };
    PresenceTimers m_presenceTimers;
    bool m_avatarResendPending = false;
    bool m_avatarForwardPending = false;
    std::uint32_t m_displayImageUpdatesReceived = 0;
    // Contact verification: the routes that read more of the frame, and the time-outs of device
    // profile requests by the contact's registration id, cancelled when the link goes.
    void prv_receiveChangeInfoBlobTle(char const*& position, char const* end, orv::qmt::Endpoint const& from,
                                      orv::orv_im::Deserializer const& frame);
    void prv_receiveDeleteContactBlobTle(char const*& position, char const* end, orv::qmt::Endpoint const& from,
                                         orv::orv_im::Deserializer const& frame);
    bool prv_deviceProfileRequestExpired(std::int64_t regId);
    void prv_unblockContact(std::int64_t regId, std::int32_t requestId, char const* why);
    struct DeviceProfileTimers {
        std::map<std::int64_t, boost::shared_ptr<orv::io::TimerTask>> byRegId;
        DeviceProfileTimers() = default;
        DeviceProfileTimers(DeviceProfileTimers const&) = delete;
        DeviceProfileTimers& operator=(DeviceProfileTimers const&) = delete;
        ~DeviceProfileTimers();
    };
    DeviceProfileTimers m_deviceProfileTimers;
    // The driver waiting for the store: the failure it waits out (0: none) and its next try.
    void prv_waitForStore(int resultCode);
    struct StoreWait {
        int failure = 0;
        boost::shared_ptr<orv::io::TimerTask> retry;
        // The store's errors of the tries: said at the first.
        orv::log::SaidOnce said;
        StoreWait() = default;
        StoreWait(StoreWait const&) = delete;
        StoreWait& operator=(StoreWait const&) = delete;
        ~StoreWait();
    };
    StoreWait m_storeWait;
    // The store's errors of inbound frames while it refuses writes (a full disk): each said at the
    // first; said again once a frame wrote without a failure of the store.
    orv::log::SaidOnce m_inboundSaid;
};

std::ostream& operator<<(std::ostream& out, QmtVazozizur::SendResult::type result);
std::ostream& operator<<(std::ostream& out, QmtVazozizur::ServerRequest const& request);

}  // namespace pav::core

#endif
