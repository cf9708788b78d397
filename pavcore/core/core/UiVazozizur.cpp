#include "pavcore/core/core/UiVazozizur.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
std::string const st_globalListType = "global";

// ": Send to=" + client + ": " or, for every client, ": Send: ".
std::ostream& printAddressee(std::ostream& out, std::string const& clientId) {
    out << st_className;
    if (clientId.empty()) return out << ": Send: ";
    return out << ": Send to=" << clientId << ": ";
}
}  // namespace

UiVazozizur::UiVazozizur(SendCallback send) : m_send(std::move(send)) {}

UiVazozizur::UiVazozizur(db::MasterDb& database, data::Profile& profile, SendCallback send,
                         std::function<void()> subscribeNowPlaying, std::function<void()> unsubscribeNowPlaying)
    : m_database(&database),
      m_profile(&profile),
      m_send(std::move(send)),
      m_subscribeNowPlaying(std::move(subscribeNowPlaying)),
      m_unsubscribeNowPlaying(std::move(unsubscribeNowPlaying)) {}

UiVazozizur::UiVazozizur(db::MasterDb& database, metrics::Emitter const& metrics, data::Profile& profile,
                         QmtVazozizur& link, ChannelReceiver& channels, InvitationManager& invitations,
                         FileTransferManager& transfers, ConversationManager& conversations, SendCallback send,
                         data::IdGenerator& ids, SystemNotifier& notifier, PlatformReceiver& platform,
                         std::function<bool(std::string const&)> canConnect, std::function<void()> subscribeNowPlaying,
                         std::function<void()> unsubscribeNowPlaying, unsigned recentChannelPostsLimit)
    : m_database(&database),
      m_metrics(&metrics),
      m_profile(&profile),
      m_send(std::move(send)),
      m_subscribeNowPlaying(std::move(subscribeNowPlaying)),
      m_unsubscribeNowPlaying(std::move(unsubscribeNowPlaying)),
      m_link(&link),
      m_channels(&channels),
      m_conversationManager(&conversations),
      m_fileTransferManager(&transfers),
      m_invitationManager(&invitations),
      m_ids(&ids),
      m_notifier(&notifier),
      m_platform(&platform),
      m_canConnect(std::move(canConnect)),
      m_recentChannelPostsLimit(recentChannelPostsLimit) {}

void UiVazozizur::sendListMessage(protocol::Texts const& texts, protocol::SendArgs const& args,
                                  protocol::ListMessage::type kind, std::string const& listType) {
    if (orv::log::detail::enabled(5)) {
        orv::log::detail::SlogHelper record(5);
        printAddressee(record.stream(), args.clientId) << '"' << kind << "\" type=\"" << listType << '"';
        if (args.cookie) record.stream() << " cookie=\"" << *args.cookie << '"';
    }
    for (std::string const& text : texts) prv_deliver(text, args.clientId);
}

void UiVazozizur::sendTo(std::string const& text, std::string const& name, std::string const& clientId) {
    prv_logSend(name, clientId);
    prv_deliver(text, clientId);
}

void UiVazozizur::sendErrorTo(std::string const& text, std::string const& name, std::string const& clientId) {
    sendTo(text, name, clientId);
    m_errorAnswered = true;
}

char const* UiVazozizur::storageError(int resultCode) {
    return orv::db::isFull(resultCode) ? "StorageFull" : "StorageError";
}

void UiVazozizur::sendRequestError(std::string const& request, boost::optional<std::string> const& cookie,
                                   char const* error, std::string const& clientId) {
    std::string text = "{\"requestError\":{\"request\":";
    orv::json::writeString(text, request);
    text += ",\"error\":";
    orv::json::writeString(text, error);
    if (cookie) {
        text += ",\"cookie\":";
        orv::json::writeString(text, *cookie);
    }
    text += "}}";
    m_errorAnswered = true;
    prv_logSend("requestError", clientId);
    auto const deliver = [send = m_send, text, clientId] { send(text, clientId); };
    if (m_batch && m_batch->holding())
        m_batch->afterCommit(deliver, deliver);
    else
        deliver();
}

void UiVazozizur::sendRequestCut(std::string const& request, boost::optional<std::string> const& type,
                                 boost::optional<std::string> const& cookie, std::vector<std::size_t> const& kept,
                                 std::string const& clientId) {
    std::string text = "{\"requestCut\":{\"request\":";
    orv::json::writeString(text, request);
    if (type) {
        text += ",\"type\":";
        orv::json::writeString(text, *type);
    }
    text += ",\"kept\":[";
    for (std::size_t i = 0; i < kept.size(); ++i) text += (i ? "," : "") + std::to_string(kept[i]);
    text += "]";
    if (cookie) {
        text += ",\"cookie\":";
        orv::json::writeString(text, *cookie);
    }
    text += "}}";
    ORV_LOG(5) << st_className << ": A text of request=\"" << orv::json::shownName(request)
               << "\" was longer than the store keeps; telling its client";
    prv_logSend("requestCut", clientId);
    auto const deliver = [send = m_send, text, clientId] { send(text, clientId); };
    if (m_batch && m_batch->holding())
        m_batch->afterCommit(deliver);
    else
        deliver();
}

void UiVazozizur::sendStreamError(std::string const& streamId, std::string const& clientId) {
    std::string text = "{\"streamError\":{\"id\":";
    orv::json::writeString(text, streamId);
    text += "}}";
    sendTo(text, "streamError", clientId);
}

void UiVazozizur::sendSparseError(std::string const& listType, std::string const& errorName,
                                  protocol::SendArgs const& args) {
    std::string text = "{\"sparseElements\":{\"type\":";
    orv::json::writeString(text, listType);
    if (args.id) {
        text += ",\"id\":";
        orv::json::writeString(text, *args.id);
    }
    if (args.cookie) {
        text += ",\"cookie\":";
        orv::json::writeString(text, *args.cookie);
    }
    text += ",\"temporaryError\":";
    orv::json::writeString(text, errorName);
    text += "}}";
    sendTo(text, "sparseElements", args.clientId);
}

void UiVazozizur::sendGlobal(std::string const& element) {
    sendList(protocol::ListMessage::listChange, st_globalListType, &element, &element + 1, protocol::SendArgs());
}

void UiVazozizur::sendBoolGlobal(std::string const& name, bool value) {
    std::string element;
    protocol::writeBoolGlobal(name, value, element);
    sendGlobal(element);
}

void UiVazozizur::prv_deliver(std::string const& text, std::string const& clientId) {
    if (m_deferring) {
        m_deferred.emplace_back(text, clientId);
        return;
    }
    m_send(text, clientId);
}

void UiVazozizur::prv_logSend(std::string const& name, std::string const& clientId) const {
    if (orv::log::detail::enabled(5)) {
        orv::log::detail::SlogHelper record(5);
        printAddressee(record.stream(), clientId) << '"' << name << '"';
    }
}

}  // namespace pav::core
