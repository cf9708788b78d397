// The core's end of the UI protocol: its send operations to one UI client or to all of them.
#ifndef PAV_CORE_UIVAZOZIZUR_H
#define PAV_CORE_UIVAZOZIZUR_H

#include "pavcore/core/core/SetupError.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/protocol/ListMessage.h"
#include "pavcore/core/protocol/SendArgs.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "protocol/orv_im/Address.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::db {
class Batch;
class OnceTokens;
}  // namespace orv::db
namespace orv::json::parser {
class Array;
}
namespace pav::db {
class MasterDb;
}
namespace orv::json::parser {
class Object;
class Value;
}  // namespace orv::json::parser
namespace pav::metrics {
class Emitter;
}
namespace pav::data {
class IdGenerator;
class Profile;
class CollateralChanges;
class ContactApp;
class Location;
class TextMessage;
class User;
struct RemovedId;
struct RemovedUri;
class Uri;
struct ListContext;
}  // namespace pav::data

namespace pav::core {

class ChannelReceiver;
class DirectoryWhitelist;
class InvitationManager;
class PlatformReceiver;
class SystemNotifier;
class QmtVazozizur;
class ConversationManager;
class FileTransferManager;
class InvitationManager;
class SystemNotifier;

class UiVazozizur {
public:
    // (message text, client id); an empty client id reaches every connected UI client.
    using SendCallback = std::function<void(std::string const& text, std::string const& clientId)>;

    // While one lives, no recent update is recorded (a contact list applied before setup is complete).
    class RecentUpdateSuppressor {
    public:
        explicit RecentUpdateSuppressor(UiVazozizur& vazozizur) : m_vazozizur(vazozizur) {
            m_vazozizur.m_recentUpdatesSuppressed = true;
        }
        ~RecentUpdateSuppressor() { m_vazozizur.m_recentUpdatesSuppressed = false; }
        RecentUpdateSuppressor(RecentUpdateSuppressor const&) = delete;
        RecentUpdateSuppressor& operator=(RecentUpdateSuppressor const&) = delete;

    private:
        UiVazozizur& m_vazozizur;
    };

    // The send operations only.
    explicit UiVazozizur(SendCallback send);
    // With the store: the recent updates, new-item flags, globals and settings too. The now-playing
    // callbacks subscribe to and unsubscribe from the media player's track changes.
    UiVazozizur(db::MasterDb& database, data::Profile& profile, SendCallback send,
                std::function<void()> subscribeNowPlaying = {}, std::function<void()> unsubscribeNowPlaying = {});
    // Every collaborator, as the service's root builds it. canConnect tells whether an application
    // may reach the platform; recentChannelPostsLimit caps requestListAll "recentChannelPosts".
    UiVazozizur(db::MasterDb& database, metrics::Emitter const& metrics, data::Profile& profile, QmtVazozizur& link,
                ChannelReceiver& channels, InvitationManager& invitations, FileTransferManager& transfers,
                ConversationManager& conversations, SendCallback send, data::IdGenerator& ids, SystemNotifier& notifier,
                PlatformReceiver& platform, std::function<bool(std::string const&)> canConnect,
                std::function<void()> subscribeNowPlaying, std::function<void()> unsubscribeNowPlaying,
                unsigned recentChannelPostsLimit);
    UiVazozizur(UiVazozizur const&) = delete;

    // The collaborators a request's side effects reach, each through the one call it needs; an unset
    // one does nothing.
    struct Links {
        // The server link works off its queued contact-list requests.
        std::function<void()> processContactListRequests;
        // The system notifier withdraws an invitation's notification.
        std::function<void(std::int64_t invitationId)> cancelInvitation;
        // The server link tells a removed contact to drop our blob.
        std::function<void(std::string const& address, std::string const& encryptedKey)> sendDeleteContactBlob;
        // The transfer manager cancels and cleans up the transfers with a PIN whose identity changed.
        std::function<void(std::string const& pin)> cancelTransfersOfPin;
        // The application platform drops the entries its applications kept for removed contacts.
        std::function<void(std::vector<std::shared_ptr<data::ContactApp>> const& apps)> removeContactApps;
        // The application platform learns the profile picture's new hash.
        std::function<void(std::string const& hash)> avatarChanged;
        // Profile changes and contact-list removals: the server link's sends and the application
        // platform's profile change.
        std::function<void(boost::optional<std::int64_t> const& pcid)> sendDisplayImage;
        std::function<void(std::vector<orv::orv_im::Address> const& recipients, std::string const& personalMessage,
                           boost::optional<std::int64_t> const& pcid, std::string const& status, bool busy,
                           boost::optional<std::string> const& location, boost::optional<std::string> const& timeZone)>
            sendStatusUpdate;
        std::function<void(std::vector<orv::orv_im::Address> const& recipients, std::string const& displayName)>
            sendDisplayNameUpdate;
        std::function<void()> sendUserProfileUpdateRequest;
        std::function<void()> updateSetupState;
        std::function<void(boost::optional<std::string> const& displayName,
                           boost::optional<std::string> const& personalMessage,
                           boost::optional<std::string> const& status, boost::optional<bool> const& busy)>
            profileChanged;
        // A platform notification without plug-in states or account id, not the final one.
        std::function<void(std::vector<orv::orv_im::Address> const& recipients, std::int32_t platformState)>
            sendPlatformNotification;
        // The server link shares a stored location with one participant of a conversation.
        std::function<void(data::User const& to, data::Location const& location,
                           boost::optional<std::string> const& conversationExternalId, data::TextMessage& message)>
            sendLocation;
    };
    void setLinks(Links links) { m_links = std::move(links); }
    UiVazozizur& operator=(UiVazozizur const&) = delete;

    // Logs the message once, then hands every text, in order, to the context's client.
    void sendListMessage(protocol::Texts const& texts, protocol::SendArgs const& args, protocol::ListMessage::type kind,
                         std::string const& listType);
    // The list sender of a range of records: an empty addition, change or removal sends nothing.
    template <typename Element = void, typename Iterator>
    void sendList(protocol::ListMessage::type kind, std::string const& listType, Iterator first, Iterator last,
                  protocol::SendArgs const& args) {
        using protocol::ListMessage;
        if (first == last &&
            (kind == ListMessage::listAdd || kind == ListMessage::listChange || kind == ListMessage::listRemove))
            return;
        protocol::Texts texts;
        protocol::buildListMessage<Element>(texts, kind, listType, first, last, args);
        sendListMessage(texts, args, kind, listType);
    }
    // One named reply that is not a list message.
    void sendTo(std::string const& text, std::string const& name, std::string const& clientId);
    // A request's error in its own words: its whole answer, no requestError follows it.
    void sendErrorTo(std::string const& text, std::string const& name, std::string const& clientId);
    // {"sparseElements":{"type": ..., "id": ..., "cookie": ..., "temporaryError": error}}
    // {"streamError":{"id": stream id}} to the client that asked for the stream.
    void sendStreamError(std::string const& streamId, std::string const& clientId);
    // {"requestError":{"request": name, "error": why, "cookie": ...}} to the client whose request
    // failed, so that its page says so: "StorageFull" or "StorageError" (storageError() of the
    // store's result code), or "Failed"; a set-up that waits for the store: "StorageFullWaits" or
    // "StorageErrorWaits". It holds whatever becomes of the request's store work: it passes the
    // texts held for the request's success and goes out even when the batch loses that work.
    void sendRequestError(std::string const& request, boost::optional<std::string> const& cookie, char const* error,
                          std::string const& clientId);
    static char const* storageError(int resultCode);
    // {"requestCut":{"request": name, "type": ..., "kept": [N...], "cookie": ...}} to the client whose
    // request the store took, once it is kept: a text it gave was longer than the store keeps, and
    // only the first N characters of each such text were kept.
    void sendRequestCut(std::string const& request, boost::optional<std::string> const& type,
                        boost::optional<std::string> const& cookie, std::vector<std::size_t> const& kept,
                        std::string const& clientId);
    void sendSparseError(std::string const& listType, std::string const& errorName, protocol::SendArgs const& args);
    // One "global" element, already rendered, as a listChange to every client.
    void sendGlobal(std::string const& element);
    void sendBoolGlobal(std::string const& name, bool value);

    // One request of a UI client, served to its end: every failure is logged and ends only this request.
    void receive(std::string const& clientId, std::string const& text);
    // The batch the requests waiting together share: the chat's texts, marks and typing join it, any
    // other request runs alone after what joined has committed. None: each request runs alone.
    void setBatch(orv::db::Batch* batch) { m_batch = batch; }
    // Times a retry: a set-up whose start the store can't record (a full disk) waits for room with
    // it, and goes on once the store takes it. None: the set-up fails at once.
    using Schedule = std::function<void(std::function<void()>, long milliseconds)>;
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }
    static constexpr long st_setupRetryMs = 2000;

    // Stores one recent update and announces it; raises hasNewUpdate for a contact's update.
    // Database errors propagate.
    void sendRecentUpdate(boost::optional<std::int64_t> const& contactId, data::RecentUpdate::Type::type type,
                          boost::optional<std::string> const& oldData, boost::optional<std::string> const& newData,
                          boost::optional<std::int64_t> const& appId, std::uint32_t timestamp);
    // Each clears its new-item flag once nothing unread is left.
    void updateHasNewInvite();
    void updateHasNewMessage();
    void updateHasNewUpdate();
    void updateHasNewChannelPost();
    void updateHasNewPushedChannel();

    // What the setup and window-state requests drive: the profile, the server link, the channels
    // client and the files the core may read for the user.
    void setSetupLinks(data::Profile& profile, QmtVazozizur& link, ChannelReceiver& channels,
                       DirectoryWhitelist const& transmitWhitelist);
    // The chat requests go to the conversation manager, built before and set once.
    void setConversationManager(ConversationManager& manager) { m_conversationManager = &manager; }
    // File transfers: the transfer requests and the "maxFileTransfers" global.
    void setFileTransferManager(FileTransferManager& manager) { m_fileTransferManager = &manager; }

    // Stores the profile picture's four fields and announces them (profile and local user); false
    // when the profile was not saved.
    bool setProfileAvatar(std::string const& type, std::string const& data, std::string const& hash,
                          data::AvatarState::type state);
    // Profile and contact-list requests (UiVazozizurProfile.cpp, UiVazozizurContactList.cpp).
    void setTransmitWhitelist(DirectoryWhitelist const& whitelist) { m_transmitWhitelist = &whitelist; }
    void setProfileAvatarData(std::string const& data, std::string const& type,
                              boost::optional<std::int64_t> const& pcid);
    bool setProfileStatus(std::int64_t statusId, boost::optional<std::int64_t> const& pcid);
    bool updateProfile(boost::optional<std::string> const& displayName,
                       boost::optional<std::string> const& personalMessage, boost::optional<std::int64_t> const& pcid,
                       boost::optional<bool> const& showLocationTimezone);
    void sendTransferRemovals(std::vector<data::RemovedId> const& files, std::vector<data::RemovedId> const& pictures,
                              std::vector<data::RemovedUri> const& users);

    // The channel requests go to the channels client, after the request's commit.
    void setChannelReceiver(ChannelReceiver& channels) { m_channels = &channels; }

    // An effect outside the store (a send to a peer): after the current request's commit, at once
    // outside a request.
    void afterRequestCommit(std::function<void()> effect) { prv_afterCommit(std::move(effect)); }

    // One element of a changing list request: unless kept, its store changes roll back, the
    // messages and effects it deferred are dropped and the profile in memory is read again.
    class ElementScope;

    // Publishes every side change of a store operation, after the store has committed it.
    void sendCollateralChanges(data::CollateralChanges const& changes);

    // Contact and NFC invitation requests (UiVazozizurInvitations.cpp). The invitation manager is
    // built after this object and set once; it runs after the request's commit, in its own
    // transactions.
    void setInvitationManager(InvitationManager& manager) { m_invitationManager = &manager; }
    // The UI server's client-disconnected callback: the client's unreported NFC invitation goes.
    void clientDisconnected(std::string const& clientId);

    // The dispatcher's own requests and list loads (UiVazozizurDispatcher.cpp): "clearSystemNotifications"
    // reaches the notifier, the user's own application boxes are listed when their application may
    // connect, and requestListAll "recentChannelPosts" answers at most the limit of posts.
    using CanAppConnect = std::function<bool(std::string const& application)>;
    void setDispatcherLinks(SystemNotifier& notifier, CanAppConnect canAppConnect, unsigned recentChannelPostsLimit);

    // Application boxes and tags, download invitations and pickers, icon and avatar streams, file
    // and location sending (UiVazozizurAppBoxes.cpp, UiVazozizurDownloadInvitations.cpp,
    // UiVazozizurStreams.cpp, UiVazozizurSending.cpp). Until the root builds every collaborator at
    // once, it hands these two over here.
    void setApplicationPlatform(metrics::Emitter const& metrics, PlatformReceiver& platform) {
        m_metrics = &metrics;
        m_platform = &platform;
    }
    // The content as "stream" messages to the client, or a "streamError" when it does not fit.
    void sendStream(std::string const& streamId, std::string const& clientId, std::string const& content);

    // A setup that cannot go on: "setupError" to every client; the permanent errors reset the
    // profile. Nothing once the setup state is Success.
    void failSetup(SetupError::type error);
    ChannelReceiver& channelReceiver() const;

private:
    friend class UiVazozizurTestPeer;

    // Setup and window-state request handlers.
    static void prv_requireNullValue(std::string const& key, orv::json::parser::Value const& value);
    // Starts the set-up the user asked for; while the store has no room for its start (or fails),
    // it waits and tries again, and the client that asked (if any) is told why it waits.
    void prv_startUserInitiatedSetup(std::string const& clientId = std::string());

    // The first stage of the three setup requests with a value; false: setup failed already.
    bool prv_saveMigrationMessage(std::string const& message);
    void prv_handleSetupRestoreFromFile(std::string const& fileName);
    void prv_handleSetupRestoreFromEmail(std::string const& address, std::string const& subject,
                                         std::string const& body);
    void prv_handleWindowState(std::string const& state);

    // Request handlers: "markRecentUpdatesRead", "clearRecentUpdates", requestListElements of "global".
    void prv_handleMarkRecentUpdatesRead(std::int64_t id);
    void prv_handleClearRecentUpdates(std::int64_t id);
    void prv_handleGlobalElements(protocol::SendArgs const& args, orv::json::parser::Array const& elements);
    void prv_handleRequestChangeAvatar(std::string const& file, std::string const& type);
    void prv_handleWmidCredentials(std::string const& ecoId, std::string const& token,
                                   boost::optional<orv::pin::Pin> const& pin);
    void prv_sendProfileUpdateToContacts(boost::optional<std::int64_t> const& pcid);
    bool prv_applyStatusChange(data::ListContext const& context, orv::json::parser::Object const& element);
    bool prv_removeStatus(data::ListContext const& context, orv::json::parser::Object const& element);

    // The "profile", "statusMessageId" and "channelOwnerProfile" settings; false for any other name.
    bool prv_changeProfileSetting(std::string const& name, orv::json::parser::Object const& setting);
    void prv_handleRequestChangeCategory(std::int64_t newCategoryId, std::vector<data::Uri> const& contacts);
    void prv_removeCategories(data::ListContext const& context, orv::json::parser::Array const& elements);
    void prv_removeIgnoredUsers(data::ListContext const& context, orv::json::parser::Array const& elements);
    void prv_removePlatformIgnoredUsers(orv::json::parser::Array const& elements);
    void prv_removeDownloadInvitations(std::int64_t pcid);

    // Reads the profile again after its stored change was rolled back; logs a failure.
    void prv_restoreProfile() noexcept;
    // After a profile save a request asked for returned false: a store that failed it fails the
    // request (throws orv::db::db_error), which receive answers with why.
    void prv_requireProfileStored() const;
    // False when the request carries a token ("once") an earlier coming of it recorded; else the
    // token, if any, is recorded with the request's work.
    bool prv_takeOnce(orv::json::parser::Value const& value, std::string const& name);
    InvitationManager& prv_requireInvitationManager() const;
    // The rows of these requests: the members are read by the request's name.
    void prv_invitationRequest(std::string const& clientId, std::string const& name,
                               orv::json::parser::Value const& value);
    void prv_handleContactInvitation(orv::json::parser::Object const& request);
    void prv_handleContactEmailInvitation(orv::json::parser::Object const& request);
    void prv_handleContactInvitationAccept(std::int64_t id, boost::optional<std::string> const& securityAnswer,
                                           boost::optional<std::int64_t> const& categoryId);
    void prv_handleContactInvitationDelete(std::int64_t id, bool ignore, bool sendResponse);
    void prv_handleGetContactUriByEcoId(orv::json::parser::Array const& elements,
                                        boost::optional<std::string> const& cookie);
    void prv_handleNfcInviteCreate(std::string const& clientId);
    void prv_handleNfcInviteSent(std::string const& clientId, orv::json::parser::Object const& request);
    void prv_handleNfcInviteCancelled(std::string const& clientId, orv::json::parser::Object const& request);
    void prv_handleNfcInviteReceived(orv::json::parser::Object const& request);
    // False when the store refused: the invitation stays.
    bool prv_removeCachedInvitation(std::int64_t id);
    // The client's NFC invitation, once the request's commit holds.
    void prv_forgetNfcInvitation(std::string const& clientId, std::int64_t id);
    void prv_clearSystemNotifications(std::string const& clientId);
    void prv_sendAllContacts(std::string const& clientId, orv::json::parser::Object const& request);
    void prv_listAppBoxes(data::ListContext const& context);
    void prv_listRecentChannelPosts(data::ListContext const& context);
    void prv_handleAppBoxClicked(std::string const& requestName, data::ListContext const& context,
                                 orv::json::parser::Object const& request);
    void prv_handleProfileBoxItemClicked(std::string const& requestName, data::Uri const& itemUri);
    void prv_handleTagClicked(std::string const& requestName, data::Uri const& tpaUri);
    void prv_handleAppLaunchResult(bool launched, std::int64_t pcid, std::string const& requestName) const;
    bool prv_fetchUserId(std::int64_t userId, std::int64_t pcid, std::string& id, int& idType);
    void prv_handleProfileBoxesRead(data::ListContext const& context, orv::json::parser::Array const& ids);
    void prv_handleProfileBoxItemsRead(data::ListContext const& context, orv::json::parser::Array const& ids);
    void prv_handleRequestProfileBoxItems(data::Uri const& userUri);
    void prv_removeAppBoxItems(data::ListContext const& context, orv::json::parser::Array const& elements);
    void prv_handleTpaDownloadAccept(orv::json::parser::Object const& request);
    void prv_handleTpaDownloadLaunchResult(bool launched, std::int64_t pcid);
    void prv_handleTpaDownloadDecline(orv::json::parser::Object const& request);
    void prv_handleRequestPicker(std::string const& clientId, orv::json::parser::Object const& request);
    void prv_sendRequestPickerResponse(std::string const& clientId, std::string const& tpaUri, bool success,
                                       bool multiselect, bool invert);
    void prv_handleContactPickerChoiceSelected(data::Uri const& tpaUri, boost::optional<bool> const& cancelled,
                                               orv::json::parser::Object const& request);
    void prv_handleRequestTpaIcon(std::string const& clientId, data::Uri const& tpaUri, std::string const& streamId);
    void prv_handleRequestProfileBoxImage(std::string const& clientId, std::string const& streamId,
                                          data::Uri const& itemUri);
    void prv_handleRequestAvatar(data::Uri const& userUri, std::string const& streamId, std::string const& clientId);
    void prv_handleFileTransferSend(orv::json::parser::Object const& request);
    void prv_handleLocationSend(orv::json::parser::Object const& request);
    struct EventFlag;
    struct Request;
    class Deferral;
    // How a request runs, beside its handler.
    enum RequestFlag : unsigned {
        // The conversation manager carries it out and commits each of its changes in its own
        // transaction (it serves the server link the same way), which can't begin inside another one.
        ownTransactions = 1,
        // It shares a batch with the requests waiting beside it: the chat's traffic, which a burst is
        // made of. The rest may need a store outside any transaction, and run alone.
        sharesBatch = 2,
        // It tells the UI of its own failures in its own words ("textMessageError"), or by its nature
        // needs no store and no answer (typing): the frame adds no error of its own.
        ownErrors = 4,
    };
    struct RequestRow {
        char const* name;
        void (*handle)(UiVazozizur& ui, Request const& request);
        unsigned flags = 0;
    };
    static RequestRow const st_requests[];
    struct ListRow;
    static ListRow const st_listRows[];

    ConversationManager& prv_conversationManager() const;
    FileTransferManager& prv_fileTransferManager() const;
    // A transfer request: its record id, then the manager's call once the request has committed.
    static void prv_transferRequest(UiVazozizur& ui, Request const& request,
                                    void (FileTransferManager::*call)(std::int64_t));
    // A cancel: done once the transfer ended (its peer told), though its record waits for the store.
    static void prv_transferWorkRequest(UiVazozizur& ui, Request const& request,
                                        bool (FileTransferManager::*call)(std::int64_t));
    // The acceptance of a request for a larger picture: done once it went under way, as a cancel is;
    // one this phone's storage refuses, then or midway through its chunks, answers the storage's error.
    void prv_acceptHigherQualityPicture(Request const& request);
    static void prv_channelRequest(UiVazozizur& ui, Request const& request,
                                   void (ChannelReceiver::*call)(std::string const&, orv::json::parser::Value const&));
    // Rows 3 to 7 of the request table: the list context, then the list type's row.
    void prv_listRequest(Request const& request, protocol::ListMessage::type kind);
    // "pendingContact" and "tpaDownloadInvitation": the new-invite flag follows the read marks.
    void prv_syncNewInviteFlag();
    void prv_dispatchList(protocol::ListMessage::type kind, std::string const& requestName, std::string const& type,
                          data::ListContext const& context, orv::json::parser::Array const* elements);
    void prv_processContactListRequests();
    // "contactRemove": the contact and what hangs on it, then everything that follows.
    void prv_removeContact(data::Uri const& uri, bool ignore);
    // Effects outside the store wait for the request's commit; outside a request they run at once.
    void prv_afterCommit(std::function<void()> effect);
    // Every text of a request waits for its commit; a failed request sends nothing.
    void prv_deliver(std::string const& text, std::string const& clientId);
    void prv_listAllRecentUpdates(data::ListContext const& context);
    // requestListChange of "global": the settings, in element order.
    void prv_changeSettings(orv::json::parser::Array const& elements);
    void prv_logSend(std::string const& name, std::string const& clientId) const;
    void prv_updateEventFlag(EventFlag const& flag);
    bool prv_renderGlobal(std::string const& name, std::string& element);

    db::MasterDb* m_database = nullptr;
    // The tokens of requests carried out once, made at the first such request.
    std::shared_ptr<orv::db::OnceTokens> m_once;
    metrics::Emitter const* m_metrics = nullptr;
    data::Profile* m_profile = nullptr;
    SendCallback m_send;
    std::function<void()> m_subscribeNowPlaying;
    std::function<void()> m_unsubscribeNowPlaying;
    bool m_recentUpdatesSuppressed = false;
    QmtVazozizur* m_link = nullptr;
    ChannelReceiver* m_channels = nullptr;
    DirectoryWhitelist const* m_transmitWhitelist = nullptr;
    ConversationManager* m_conversationManager = nullptr;
    FileTransferManager* m_fileTransferManager = nullptr;
    Links m_links;
    // The rest of the root's collaborators.
    InvitationManager* m_invitationManager = nullptr;
    data::IdGenerator* m_ids = nullptr;
    SystemNotifier* m_notifier = nullptr;
    PlatformReceiver* m_platform = nullptr;
    CanAppConnect m_canConnect;
    unsigned m_recentChannelPostsLimit = 200;
    orv::db::Batch* m_batch = nullptr;
    Schedule m_schedule;
    bool m_setupWaiting = false;
    // The set-up has waited for the store since it last said so.
    bool m_setupWaited = false;
    // The store's errors of the set-up's tries while it waits: said at the first.
    orv::log::SaidOnce m_setupSaid;
    // The schedule's retries do nothing once the service is gone.
    std::shared_ptr<UiVazozizur*> m_alive = std::make_shared<UiVazozizur*>(this);
    bool m_deferring = false;
    // The request being served has answered with an error: the frame adds none of its own.
    bool m_errorAnswered = false;
    // The request's work is done, and what the store refused of it waits to be written again.
    bool m_workKept = false;
    std::vector<std::pair<std::string, std::string>> m_deferred;
    std::vector<std::function<void()>> m_deferredEffects;
    // Per UI client its unreported NFC invitation.
    std::map<std::string, std::int64_t> m_nfcInvitations;
};

}  // namespace pav::core

#endif
