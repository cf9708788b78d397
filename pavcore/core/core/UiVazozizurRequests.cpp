// The request frame of the UI protocol: one JSON text from one client, its first member naming the
// request, looked up in one table of request names.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/detail/CutWatch.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/OnceTokens.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";

using orv::json::parser::Object;
using orv::json::parser::Scalar;
using orv::json::parser::Value;

// A member that exists and is a JSON string, else none (no error: the frame only logs it).
boost::optional<std::string> loggedString(Object const& object, char const* key) {
    auto const member = object.find(key);
    if (member == object.end() || !member->value->isScalar()) return boost::none;
    Scalar const& scalar = member->value->asScalar();
    if (scalar.type() != Scalar::String) return boost::none;
    return orv::json::shownName(scalar.text());
}

// A URI text of an array element; a text that is no URI is a JSON error of the request.
data::Uri uriOf(Value const& value) {
    Scalar const& scalar = value.asScalar();
    if (scalar.type() != Scalar::String)
        throw orv::json::parser::exception("orv::json::parser::exception: element is not a string");
    try {
        return data::Uri::parse(scalar.text());
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(std::string("orv::json::parser::exception: element is not a URI: ") +
                                           e.what());
    }
}

orv::pin::Pin pinOf(std::string const& text) {
    try {
        return orv::pin::Pin(text);
    } catch (orv::pin::exception const& e) {
        throw orv::json::parser::exception(std::string("orv::json::parser::exception: member \"pin\" is not a PIN: ") +
                                           e.what());
    }
}

Scalar const& typedScalar(Object const& object, char const* key, Scalar::Type type, char const* what) {
    Scalar const& scalar = object.get(key).asScalar();
    if (scalar.type() != type) {
        throw orv::json::parser::exception(std::string("orv::json::parser::exception: member \"") + key + "\" is not " +
                                           what);
    }
    return scalar;
}
}  // namespace

// Holds back the texts of one request until it has succeeded; a failure drops them.
class UiVazozizur::Deferral {
public:
    explicit Deferral(UiVazozizur& ui) : m_ui(ui) {
        m_ui.m_deferring = true;
        m_ui.m_deferred.clear();
        m_ui.m_deferredEffects.clear();
    }
    ~Deferral() {
        m_ui.m_deferring = false;
        m_ui.m_deferred.clear();
        m_ui.m_deferredEffects.clear();
    }
    Deferral(Deferral const&) = delete;
    Deferral& operator=(Deferral const&) = delete;
    void flush() const {
        m_ui.m_deferring = false;
        auto texts = std::move(m_ui.m_deferred);
        m_ui.m_deferred.clear();
        auto effects = std::move(m_ui.m_deferredEffects);
        m_ui.m_deferredEffects.clear();
        for (auto const& [text, clientId] : texts) m_ui.m_send(text, clientId);
        for (auto const& effect : effects) effect();
    }

private:
    UiVazozizur& m_ui;
};

// One request being served: who sent it, its name and its value.
struct UiVazozizur::Request {
    std::string const& clientId;
    std::string const& name;
    Value const& value;

    Object const& object() const { return value.asObject(); }
    std::string const& string(char const* key) const {
        return typedScalar(object(), key, Scalar::String, "a string").text();
    }
    boost::optional<std::string> optionalString(char const* key) const {
        if (object().find(key) == object().end()) return boost::none;
        return string(key);
    }
    std::int64_t number(char const* key) const {
        return typedScalar(object(), key, Scalar::Number, "a number").asInt64();
    }
    boost::optional<bool> optionalBool(char const* key) const {
        if (object().find(key) == object().end()) return boost::none;
        return typedScalar(object(), key, Scalar::Boolean, "a bool").asBool();
    }
    data::Uri uri(char const* key) const {
        std::string const& text = string(key);
        try {
            return data::Uri::parse(text);
        } catch (data::invalid_uri const& e) {
            throw orv::json::parser::exception(std::string("orv::json::parser::exception: member \"") + key +
                                               "\" is not a URI: " + e.what());
        }
    }
    // Record ids travel as decimal text.
    std::int64_t decimalText(char const* key) const {
        return typedScalar(object(), key, Scalar::String, "a string").asInt64FromString();
    }
};

// Every request of the UI, in the order of comparison, with its flags. A row without a handler is one
// whose component is not wired yet: it is logged as unknown and dropped like a name not found here.
UiVazozizur::RequestRow const UiVazozizur::st_requests[] = {
    {"clearSystemNotifications", [](UiVazozizur& ui, Request const& r) { prv_requireNullValue(r.name, r.value); ui.prv_clearSystemNotifications(r.clientId); }},
    {"setupSkip",
     [](UiVazozizur& ui, Request const& request) {
         prv_requireNullValue(request.name, request.value);
         ui.prv_startUserInitiatedSetup(request.clientId);
     }, ownTransactions},
    {"requestListAll",
     [](UiVazozizur& ui, Request const& request) { ui.prv_listRequest(request, protocol::ListMessage::listAll); }},
    {"requestListAdd",
     [](UiVazozizur& ui, Request const& request) { ui.prv_listRequest(request, protocol::ListMessage::listAdd); }},
    {"requestListChange",
     [](UiVazozizur& ui, Request const& request) { ui.prv_listRequest(request, protocol::ListMessage::listChange); }},
    {"requestListRemove",
     [](UiVazozizur& ui, Request const& request) { ui.prv_listRequest(request, protocol::ListMessage::listRemove); }},
    {"requestListElements",
     [](UiVazozizur& ui, Request const& request) { ui.prv_listRequest(request, protocol::ListMessage::listElements); }},
    {"requestSparseElements",
     [](UiVazozizur& ui, Request const& request) {
         std::string const& type = request.string("type");
         void (ChannelReceiver::*call)(std::string const&, Value const&) = nullptr;
         if (type == "channelPost") call = &ChannelReceiver::requestPosts;
         if (type == "channelPostComment") call = &ChannelReceiver::requestComments;
         if (!call) {
             ORV_LOG(2) << st_className << ": Ignoring " << request.name << " for unknown type=\""
                        << orv::json::shownName(type) << "\"";
             return;
         }
         prv_channelRequest(ui, request, call);
     }},
    {"contactRemove",
     [](UiVazozizur& ui, Request const& request) {
         bool const ignore = request.optionalBool("ignore").value_or(false);
         ui.prv_removeContact(request.uri("uri"), ignore);
     }},
    {"windowState", [](UiVazozizur& ui, Request const& request) { ui.prv_handleWindowState(request.string("state")); }},
    {"barcodeScreenState", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"setupDeviceSwitch",
     [](UiVazozizur& ui, Request const& request) {
         if (ui.prv_saveMigrationMessage(request.string("migrationMessage"))) ui.prv_startUserInitiatedSetup();
     }},
    {"setupRestoreFromFile",
     [](UiVazozizur& ui, Request const& request) {
         if (ui.prv_saveMigrationMessage(request.string("migrationMessage")))
             ui.prv_handleSetupRestoreFromFile(request.string("filename"));
     }},
    {"setupRestoreFromEmail",
     [](UiVazozizur& ui, Request const& request) {
         if (ui.prv_saveMigrationMessage(request.string("migrationMessage")))
             ui.prv_handleSetupRestoreFromEmail(request.string("address"), request.string("subject"),
                                                request.string("body"));
     }},
    {"markRecentUpdatesRead",
     [](UiVazozizur& ui, Request const& request) { ui.prv_handleMarkRecentUpdatesRead(request.decimalText("id")); }},
    {"clearRecentUpdates",
     [](UiVazozizur& ui, Request const& request) { ui.prv_handleClearRecentUpdates(request.number("id")); }},
    {"requestChangeAvatar",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_handleRequestChangeAvatar(request.string("file"), request.string("type"));
     }},
    {"requestAvatar", [](UiVazozizur& ui, Request const& r) { ui.prv_handleRequestAvatar(r.uri("userUri"), r.string("streamId"), r.clientId); }},
    {"requestChangeCategory",
     [](UiVazozizur& ui, Request const& request) {
         std::vector<data::Uri> contacts;
         for (Value const& each : request.object().get("contacts").asArray()) contacts.push_back(uriOf(each));
         ui.prv_handleRequestChangeCategory(request.number("newCategoryId"), contacts);
     }},
    {"requestAllContacts", [](UiVazozizur& ui, Request const& r) { ui.prv_sendAllContacts(r.clientId, r.object()); }},
    {"getContactUriByEcoId", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"startChat",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().startChat(request.object(), data::Conversation::ChatType::Contact);
     }, ownTransactions},
    {"startChannelChat",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().startChat(request.object(), data::Conversation::ChatType::Channel);
     }, ownTransactions},
    {"startConference",
     [](UiVazozizur& ui, Request const& request) { ui.prv_conversationManager().startConference(request.object()); }},
    {"inviteToConference",
     [](UiVazozizur& ui,
        Request const& request) { ui.prv_conversationManager().inviteToConference(request.object()); }},
    {"textMessage",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().sendTextMessage(request.object(), false);
     }, ownTransactions | sharesBatch | ownErrors},
    {"resendTextMessage",
     [](UiVazozizur& ui, Request const& request) { ui.prv_conversationManager().resendTextMessage(request.object()); }, ownTransactions | sharesBatch},
    {"pingMessage",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().sendTextMessage(request.object(), true);
     }, ownTransactions | sharesBatch | ownErrors},
    {"typingNotification",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().sendTypingNotification(request.object());
     }, ownTransactions | sharesBatch | ownErrors},
    {"messageStatus",
     [](UiVazozizur& ui, Request const& request) { ui.prv_conversationManager().setMessageStatus(request.object()); }, ownTransactions | sharesBatch},
    {"clearMessageHistory",
     [](UiVazozizur& ui, Request const& request) {
         // Runs after the request's (empty) commit: the transfer clean-up refuses to run in a transaction.
         std::string text;
         request.object().write(text);
         ui.prv_afterCommit([&ui, text] {
             Value const value(text);
             ui.prv_conversationManager().clearMessageHistory(value.asObject());
         });
     }},
    {"conferenceInvitationResponse",
     [](UiVazozizur& ui,
        Request const& request) { ui.prv_conversationManager().respondToConferenceInvitation(request.object()); }, ownTransactions},
    {"fileTransferSend", [](UiVazozizur& ui, Request const& r) { ui.prv_afterCommit([&ui, &o = r.object()] { ui.prv_handleFileTransferSend(o); }); }},
    {"fileTransferAccept",
     [](UiVazozizur& ui, Request const& request) {
         std::int64_t const id = request.object().get("id").asScalar().asInt64FromString();
         std::string const path = request.string("path");
         ui.prv_afterCommit([&ui, id, path] { ui.prv_fileTransferManager().acceptFileTransfer(id, path); });
     }},
    {"fileTransferCancel",
     [](UiVazozizur& ui, Request const& r) { prv_transferWorkRequest(ui, r, &FileTransferManager::cancelFileTransfer); }},
    {"pictureRequestHigherQuality",
     [](UiVazozizur& ui, Request const& r) {
         prv_transferRequest(ui, r, &FileTransferManager::requestHigherQualityPicture);
     }},
    {"pictureAcceptHigherQuality", [](UiVazozizur& ui, Request const& r) { ui.prv_acceptHigherQualityPicture(r); }},
    {"pictureAcceptSend",
     [](UiVazozizur& ui, Request const& r) { prv_transferRequest(ui, r, &FileTransferManager::acceptPicture); }},
    {"pictureCancel",
     [](UiVazozizur& ui, Request const& r) { prv_transferWorkRequest(ui, r, &FileTransferManager::cancelPicture); }},
    {"locationSend", [](UiVazozizur& ui, Request const& r) { ui.prv_afterCommit([&ui, &o = r.object()] { ui.prv_handleLocationSend(o); }); }},
    {"contactInvitation", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"contactEmailInvitation", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"contactInvitationAccept", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"contactInvitationDelete", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"tpaDownloadAccept", [](UiVazozizur& ui, Request const& r) { ui.prv_handleTpaDownloadAccept(r.object()); }},
    {"tpaDownloadDecline", [](UiVazozizur& ui, Request const& r) { ui.prv_handleTpaDownloadDecline(r.object()); }},
    {"requestPicker", [](UiVazozizur& ui, Request const& r) { ui.prv_handleRequestPicker(r.clientId, r.object()); }},
    {"contactPickerChoiceSelected", [](UiVazozizur& ui, Request const& r) { ui.prv_handleContactPickerChoiceSelected(r.uri("tpaUri"), r.optionalBool("cancelled"), r.object()); }},
    {"wmidCredentials",
     [](UiVazozizur& ui, Request const& request) {
         std::string const& ecoId = request.string("ecoId");
         std::string const& token = request.string("token");
         boost::optional<orv::pin::Pin> pin;
         if (auto const text = request.optionalString("pin")) pin = pinOf(*text);
         ui.prv_handleWmidCredentials(ecoId, token, pin);
     }},
    {"profileBoxClicked", [](UiVazozizur& ui, Request const& r) { ui.prv_handleAppBoxClicked(r.name, data::ListContext(*ui.m_database, r.optionalString("id"), std::string(), boost::none), r.object()); }},
    {"profileBoxesRead", [](UiVazozizur& ui, Request const& r) { ui.prv_handleProfileBoxesRead(data::ListContext(*ui.m_database, r.optionalString("id"), std::string(), boost::none), r.object().get("ids").asArray()); }},
    {"profileBoxItemClicked", [](UiVazozizur& ui, Request const& r) { ui.prv_handleProfileBoxItemClicked(r.name, r.uri("itemId")); }},
    {"profileBoxItemsRead", [](UiVazozizur& ui, Request const& r) { ui.prv_handleProfileBoxItemsRead(data::ListContext(*ui.m_database, r.optionalString("id"), std::string(), boost::none), r.object().get("ids").asArray()); }},
    {"requestProfileBoxItems", [](UiVazozizur& ui, Request const& r) { ui.prv_handleRequestProfileBoxItems(r.uri("userUri")); }},
    {"requestProfileBoxImage", [](UiVazozizur& ui, Request const& r) { ui.prv_handleRequestProfileBoxImage(r.clientId, r.string("streamId"), r.uri("itemId")); }},
    {"tagClicked", [](UiVazozizur& ui, Request const& r) { ui.prv_handleTagClicked(r.name, r.uri("tpaUri")); }},
    {"requestTpaIcon", [](UiVazozizur& ui, Request const& r) { ui.prv_handleRequestTpaIcon(r.clientId, r.uri("tpaUri"), r.string("streamId")); }},
    {"nfcInviteCreate", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"nfcInviteSent", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"nfcInviteCancelled", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"nfcInviteReceived", [](UiVazozizur& ui, Request const& r) { ui.prv_invitationRequest(r.clientId, r.name, r.value); }},
    {"channelSubscribe",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::subscribe); }},
    {"channelUnsubscribe",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::unsubscribe); }},
    {"channelRefresh",
     [](UiVazozizur& ui, Request const& request) {
         ChannelReceiver& channels = ui.channelReceiver();
         Value const& value = request.value;
         ui.prv_afterCommit([&channels, &value] { channels.refresh(value, false); });
     }},
    {"postChannelComment",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::addComment); }},
    {"channelMarkAsRead",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::markAsRead); }},
    {"channelMarkAsVisited",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::markAsVisited); }},
    {"channelMarkPostsAsRead",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::markPostsAsRead); }},
    {"channelMarkPostAsHyped",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::markPostAsHyped); }},
    {"channelMarkAsAcknowledged",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::markAsAcknowledged); }},
    {"requestChannelPostDelete",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::removePost); }},
    {"requestChannelStatistics",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::requestStatistics); }},
    {"channelInvitationSend",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::sendInvitation); }},
    {"channelInvitationAccept",
     [](UiVazozizur& ui, Request const& r) { prv_channelRequest(ui, r, &ChannelReceiver::acceptInvitation); }},
};

FileTransferManager& UiVazozizur::prv_fileTransferManager() const {
    if (!m_fileTransferManager) throw std::runtime_error("no file transfer manager for transfer requests");
    return *m_fileTransferManager;
}

// The manager runs its own transactions, so it is called after the request's commit.
void UiVazozizur::prv_transferRequest(UiVazozizur& ui, Request const& request,
                                      void (FileTransferManager::*call)(std::int64_t)) {
    std::int64_t const id = request.object().get("id").asScalar().asInt64FromString();
    FileTransferManager& manager = ui.prv_fileTransferManager();
    ui.prv_afterCommit([&manager, call, id] { (manager.*call)(id); });
}

void UiVazozizur::prv_transferWorkRequest(UiVazozizur& ui, Request const& request,
                                          bool (FileTransferManager::*call)(std::int64_t)) {
    std::int64_t const id = request.object().get("id").asScalar().asInt64FromString();
    FileTransferManager& manager = ui.prv_fileTransferManager();
    ui.prv_afterCommit([&ui, &manager, call, id] {
        if ((manager.*call)(id)) ui.m_workKept = true;
    });
}

void UiVazozizur::prv_acceptHigherQualityPicture(Request const& request) {
    std::int64_t const id = request.object().get("id").asScalar().asInt64FromString();
    FileTransferManager& manager = prv_fileTransferManager();
    std::string const name = request.name;
    // As the frame answers its errors.
    boost::optional<std::string> const cookie = loggedString(request.object(), "cookie");
    std::string const clientId = request.clientId;
    auto const errorOf = [](FileTransferManager::AbortReason::type reason) {
        return reason == FileTransferManager::AbortReason::StorageFull ? "StorageFull" : "StorageError";
    };
    // Its chunks meeting the storage's fault later: an answer of its own, which leaves the request
    // being served then as it was.
    auto later = [alive = std::weak_ptr<UiVazozizur*>(m_alive), name, cookie, clientId,
                  errorOf](FileTransferManager::AbortReason::type reason) {
        auto const ui = alive.lock();
        if (!ui || !*ui) return;
        bool const answered = (*ui)->m_errorAnswered;
        (*ui)->sendRequestError(name, cookie, errorOf(reason), clientId);
        (*ui)->m_errorAnswered = answered;
    };
    prv_afterCommit([this, &manager, id, name, cookie, clientId, errorOf, later = std::move(later)]() mutable {
        FileTransferManager::Acceptance const acceptance = manager.acceptHigherQualityPicture(id, std::move(later));
        if (acceptance.storage)
            sendRequestError(name, cookie, errorOf(*acceptance.storage), clientId);
        else if (acceptance.goes)
            m_workKept = true;
    });
}

ChannelReceiver& UiVazozizur::channelReceiver() const {
    if (!m_channels) throw std::runtime_error("no channels client for channel requests");
    return *m_channels;
}

// The channels client keeps its own store transactions, so it is called after the request's commit,
// while the request's value still lives.
void UiVazozizur::prv_channelRequest(UiVazozizur& ui, Request const& request,
                                     void (ChannelReceiver::*call)(std::string const&, Value const&)) {
    ChannelReceiver& channels = ui.channelReceiver();
    std::string const clientId = request.clientId;
    Value const& value = request.value;
    ui.prv_afterCommit([&channels, call, clientId, &value] { (channels.*call)(clientId, value); });
}

ConversationManager& UiVazozizur::prv_conversationManager() const {
    if (!m_conversationManager) throw std::runtime_error("no conversation manager for chat requests");
    return *m_conversationManager;
}

void UiVazozizur::receive(std::string const& clientId, std::string const& text) {
    std::string name;
    boost::optional<std::string> type;
    boost::optional<std::string> cookie;
    // What a failed request leaves in the log: its name, type and cookie, and the text's size only,
    // as requests carry tokens, answers and passwords.
    auto const describe = [&](std::ostream& out) -> std::ostream& {
        out << " request=\"" << orv::json::shownName(name) << "\"";
        if (type) out << " type=\"" << *type << "\"";
        if (cookie) out << " cookie=\"" << *cookie << "\"";
        return out << " size=" << text.size();
    };
    // A request that failed after a handler ran may have saved the profile in memory.
    bool handled = false;
    m_errorAnswered = false;
    m_workKept = false;
    // What the store failed while the request was served, though a handler went on: the request is
    // not done, and its client hears so unless it has heard its own error.
    orv::db::Database* const store = m_database ? &m_database->m_database : nullptr;
    std::uint64_t failures = store ? store->storeFailures() : 0;
    auto const storeFailedSince = [store](std::uint64_t before) { return store && store->storeFailures() != before; };
    bool answers = true;
    try {
        Value const parsed(text);
        Object const& message = parsed.asObject();
        if (message.empty()) {
            ORV_LOG(4) << st_className << ": Received empty JSON message of size=" << text.size();
            return;
        }
        name = message.begin()->key;
        Value const& value = *message.begin()->value;
        // Only these two take a null value; every other request needs an object.
        if (value.isNull() && name != "clearSystemNotifications" && name != "setupSkip") value.asObject();
        if (value.isNull()) {
            ORV_LOG(5) << st_className << ": Received from=" << clientId << ": \"" << orv::json::shownName(name)
                       << "\"";
        } else {
            Object const& object = value.asObject();
            type = loggedString(object, "type");
            cookie = loggedString(object, "cookie");
            if (orv::log::detail::enabled(5)) {
                orv::log::detail::SlogHelper record(5);
                record.stream() << st_className << ": Received from=" << clientId << ": \""
                                << orv::json::shownName(name) << "\"";
                if (type) record.stream() << " type=\"" << *type << "\"";
                if (cookie) record.stream() << " cookie=\"" << *cookie << "\"";
            }
        }
        Request const request{clientId, name, value};
        for (RequestRow const& row : st_requests) {
            if (name != row.name) continue;
            if (!row.handle) break;
            if (m_batch) {
                if (row.flags & sharesBatch)
                    m_batch->join();
                else
                    m_batch->cut();
            }
            // The request's store changes commit together or not at all; its messages follow the commit.
            boost::optional<orv::db::Transaction> transaction;
            if (m_database && m_database->m_database.outsideTransaction() && !(row.flags & ownTransactions))
                transaction.emplace(m_database->m_database);
            // A request the UI wrote again after its own end, which reached the core before: done.
            if (!prv_takeOnce(value, name)) {
                if (transaction) transaction->commit();
                return;
            }
            Deferral const deferral(*this);
            handled = true;
            answers = !(row.flags & ownErrors);
            std::int64_t const changes = store ? store->totalChanges() : 0;
            data::detail::CutWatch const cuts;
            row.handle(*this, request);
            if (answers && storeFailedSince(failures) && !m_errorAnswered)
                throw orv::db::db_error("The store failed the request's work", store->lastStoreFailure());
            if (transaction) transaction->commit();
            // What it wrote in the batch is lost should the batch's commit fail: then it is told so.
            if (answers && m_batch && m_batch->holding() && store->totalChanges() != changes)
                m_batch->afterCommit({}, [this, name, cookie, clientId] {
                    sendRequestError(name, cookie, storageError(m_batch->lossCode()), clientId);
                });
            // Its work after the commit (transfers, channels, history) answers alike.
            failures = store ? store->storeFailures() : 0;
            deferral.flush();
            if (answers && storeFailedSince(failures) && !m_errorAnswered && !m_workKept)
                sendRequestError(name, cookie, storageError(store->lastStoreFailure()), clientId);
            // A text answers its own cut, with the words that did not go.
            if (!cuts.kept().empty() && !m_errorAnswered && name != "textMessage" && name != "pingMessage")
                sendRequestCut(name, type, cookie, cuts.kept(), clientId);
            return;
        }
        ORV_LOG(4) << st_className << ": Ignoring unknown \"" << orv::json::shownName(name) << "\" message";
    } catch (orv::json::parser::exception const& e) {
        // One line, and of a text that does not parse only where and how long it is.
        if (orv::log::detail::enabled(4)) {
            orv::log::detail::SlogHelper record(4);
            describe(record.stream() << st_className
                                     << ": Error parsing JSON message: " << orv::json::parser::loggable(e) << ";");
        }
        if (handled) prv_restoreProfile();
    } catch (orv::db::db_error const& e) {
        // A store that failed (full, failing, busy), also beneath an error of the handler's own: the
        // client is told, and its user tries again. A request the store refused for what it asked
        // (no such row, a constraint) ends as any other.
        int const failure = orv::db::isTransient(e.resultCode())    ? e.resultCode()
                            : answers && storeFailedSince(failures) ? store->lastStoreFailure()
                                                                    : 0;
        bool const storeFailed = failure != 0;
        if (orv::log::detail::enabled(2)) {
            orv::log::detail::SlogHelper record(2);
            describe(
                record.stream() << st_className
                                << (storeFailed ? ": The store failed the request: " : ": Failed to handle request: ")
                                << e.what() << ";");
        }
        if (handled) prv_restoreProfile();
        if (storeFailed && !name.empty() && !m_errorAnswered)
            sendRequestError(name, cookie, storageError(failure), clientId);
    } catch (std::exception const& e) {
        // One failed request ends only itself; both clients go on being served.
        if (orv::log::detail::enabled(2)) {
            orv::log::detail::SlogHelper record(2);
            describe(record.stream() << st_className << ": Failed to handle request: " << e.what() << ";");
        }
        if (handled) prv_restoreProfile();
        // An error that followed a failure of the store is that failure's.
        if (answers && storeFailedSince(failures) && !m_errorAnswered && !name.empty())
            sendRequestError(name, cookie, storageError(store->lastStoreFailure()), clientId);
    }
}

bool UiVazozizur::prv_takeOnce(orv::json::parser::Value const& value, std::string const& name) {
    if (!m_database || !value.isObject()) return true;
    auto const once = loggedString(value.asObject(), "once");
    if (!once) return true;
    if (!m_once) m_once = std::make_shared<orv::db::OnceTokens>(m_database->m_database, m_database->m_clock);
    if (m_once->take(*once)) return true;
    ORV_LOG(5) << st_className << ": \"" << orv::json::shownName(name) << "\" once=\"" << *once
               << "\" was carried out when it came before; not again";
    return false;
}

void UiVazozizur::prv_requireProfileStored() const {
    int const failure = m_profile ? m_profile->lastSaveFailure() : 0;
    if (failure != 0) throw orv::db::db_error("the profile change could not be stored", failure);
}

void UiVazozizur::prv_restoreProfile() noexcept {
    if (!m_profile) return;
    try {
        m_profile->reload();
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_className << ": Unable to read the profile again: " << e.what();
    }
}

void UiVazozizur::prv_listRequest(Request const& request, protocol::ListMessage::type kind) {
    using protocol::ListMessage;
    std::string const& type = request.string("type");
    orv::json::parser::Array const* elements = nullptr;
    if (kind != ListMessage::listAll) elements = &request.object().get("elements").asArray();
    boost::optional<std::string> listId = request.optionalString("id");
    boost::optional<std::string> cookie;
    if (kind == ListMessage::listElements) cookie = request.optionalString("cookie");
    // Requests that change a list answer every client.
    bool const toRequester = kind == ListMessage::listAll || kind == ListMessage::listElements;
    data::ListContext const context(*m_database, std::move(listId), toRequester ? request.clientId : std::string(),
                                    std::move(cookie));
    prv_dispatchList(kind, request.name, type, context, elements);
}

void UiVazozizur::prv_afterCommit(std::function<void()> effect) {
    if (m_deferring) {
        m_deferredEffects.push_back(std::move(effect));
        return;
    }
    effect();
}

void UiVazozizur::prv_removeContact(data::Uri const& uri, bool ignore) {
    if (uri.type() != data::Uri::Type::User) {
        ORV_LOG(2) << st_className << ": Unable to delete contact: not a user URI: " << uri.text();
        return;
    }
    data::CollateralChanges changes;
    try {
        data::Contact contact(*m_database, uri);
        contact.remove(changes, ignore, true, true);
    } catch (data::not_found const&) {
        // The UI drops an entry the store no longer has.
        data::RemovedUri const removed(data::Contact::uriKey, uri);
        sendList(protocol::ListMessage::listRemove, data::Contact::listType, &removed, &removed + 1,
                 protocol::SendArgs());
        return;
    } catch (data::invalid_uri const& e) {
        ORV_LOG(2) << st_className << ": Unable to delete contact: " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to delete contact: " << e.what();
        // Nothing of a half-done removal stays.
        throw;
    }
    prv_processContactListRequests();
    sendCollateralChanges(changes);
    if (!changes.contactApps.empty() && m_links.removeContactApps) {
        auto apps = changes.contactApps;
        prv_afterCommit([this, apps] { m_links.removeContactApps(apps); });
    }
}

void UiVazozizur::prv_changeSettings(orv::json::parser::Array const& elements) {
    static char const* const flagNames[] = {
        "nowPlayingMessageEnabled", "keepChatHistory", "hasNewInvite", "hasNewMessage", "hasNewUpdate",
        "hasNewChannelUpdate"};
    for (auto const& element : elements) {
        Object const& setting = element.asObject();
        std::string const& name = typedScalar(setting, "name", Scalar::String, "a string").text();
        if (prv_changeProfileSetting(name, setting)) continue;
        bool isFlag = false;
        for (char const* flagName : flagNames) isFlag = isFlag || name == flagName;
        // "channelOwnerProfile" joins with the channel requests.
        if (!isFlag) continue;
        bool const value = typedScalar(setting, "value", Scalar::Boolean, "a bool").asBool();
        data::Profile::Update update;
        data::Profile::EventFlags flags;
        if (name == "nowPlayingMessageEnabled") {
            if (value != m_profile->showWhatImListeningTo) {
                update.showWhatImListeningTo = value;
                if (value) {
                    if (m_subscribeNowPlaying) m_subscribeNowPlaying();
                } else {
                    if (m_unsubscribeNowPlaying) m_unsubscribeNowPlaying();
                    data::Profile::Update cleared;
                    cleared.nowPlayingMessage = std::string();
                    if (!m_profile->save(cleared)) prv_requireProfileStored();
                    sendListElement(*this, protocol::ListMessage::listChange, cleared, protocol::SendArgs());
                }
            }
        } else if (name == "keepChatHistory") {
            update.keepChatHistory = value;
            if (!value) data::Conversation::removeHidden(*m_database);
        } else if (name == "hasNewInvite") {
            flags.hasNewInvite = value;
        } else if (name == "hasNewMessage") {
            flags.hasNewMessage = value;
        } else if (name == "hasNewUpdate") {
            flags.hasNewUpdate = value;
        } else if (!value) {
            flags.hasNewChannelPost = false;
            flags.hasNewPushedChannel = false;
        } else {
            ORV_LOG(4) << st_className
                       << ": Receive unexpected requestListChange request for type=hasNewChannelUpdate value=true; "
                          "ignoring";
            return;
        }
        if (!m_profile->save(update)) prv_requireProfileStored();
        m_profile->updateEventFlags(flags);
        sendBoolGlobal(name, value);
    }
}

}  // namespace pav::core
