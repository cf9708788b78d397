// The outbound road of chat messages: storing, sending and the state the send's answer gives.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
// U+FFFC: the subject was cleared.
char const* const emptySubject = "\xEF\xBF\xBC";
// Why a text was not sent, as "textMessageError" names it.
char const* const st_notFound = "NotFound";
char const* storageError(int resultCode) { return orv::db::isFull(resultCode) ? "StorageFull" : "StorageError"; }
}  // namespace

ConversationManager::ConversationManager(db::MasterDb& database, MessageMetric metric, QmtVazozizur& qmtVazozizur,
                                         UiVazozizur& uiVazozizur, FileTransferManager& fileTransferManager,
                                         data::Profile& profile, data::IdGenerator& idGenerator,
                                         bool resendOnRouteFailure)
    : m_database(database),
      m_metric(std::move(metric)),
      m_qmtVazozizur(qmtVazozizur),
      m_uiVazozizur(uiVazozizur),
      m_fileTransferManager(fileTransferManager),
      m_profile(profile),
      m_idGenerator(idGenerator),
      m_resendOnRouteFailure(resendOnRouteFailure),
      m_backlog(
          database.m_database, [this](DeliveryBacklog::Item const& item) { return prv_applyDelivery(item); },
          [this](DeliveryBacklog::LetGo const& letGo) { return prv_takeAgain(letGo); }),
      m_resendWork(
          database.m_database, [this] { return !m_resend.empty() || !m_applyAgain.empty(); },
          [this] { prv_resendNext(); }) {}

void ConversationManager::sendTextMessage(orv::json::parser::Object const& request, bool ping) {
    auto const broadcast = request.find("broadcast");
    if (broadcast != request.end() && broadcast->value->asScalar().asBool()) {
        prv_sendBroadcast(request);
        return;
    }
    prv_sendText(request, ping);
}

void ConversationManager::prv_sendText(orv::json::parser::Object const& request, bool ping) {
    std::string const text = ping ? std::string() : request.get("text").asString();
    for (auto const& element : request.get("to").asArray()) {
        std::string const& to = element.asString();
        boost::optional<data::TextMessage> message;
        bool stored = false;
        try {
            boost::optional<data::Conversation> conversation;
            Participants participants;
            {
                orv::db::Transaction transaction(m_database.m_database);
                conversation.emplace(data::Conversation::lookupByUri(m_database, data::Uri::parse(to)));
                data::Participant const local = data::Participant::addLocalUser(m_database, *conversation);
                if (!data::Participant::loadAll(m_database, conversation->id, participants)) {
                    ORV_LOG(4) << className << ": Error loading participants for conversation URI=" << to
                               << " while processing textMessage";
                    throw orv::db::db_error("Can't load the participants of the conversation");
                }
                message.emplace(m_database, *conversation, local, false,
                                ping ? data::TextMessage::Type::Ping : data::TextMessage::Type::Text, text,
                                m_idGenerator.next());
                // The packet id goes in with the text, so that the send writes nothing when it goes out.
                if (!conversation->channelId) message->setPacketId(m_qmtVazozizur.nextPacketId());
                transaction.commit();
            }
            stored = true;
            prv_refuseIfLost(to, text, ping);
            processCollateralChanges(*conversation, *message, true);
            // Behind a resend in the background, or texts kept for the store: it goes after the
            // texts stored before it.
            if (!conversation->channelId && !m_resend.empty()) {
                prv_queueResend(message->id, Resend{message->externalId, true});
                continue;
            }
            if (!conversation->channelId && m_backlog.kept() != 0) {
                prv_keepForLater(message->id, Resend{message->externalId, true});
                continue;
            }
            orv::db::Transaction transaction(m_database.m_database);
            data::TextMessage::State::type const before = message->state;
            sendStoredMessage(*conversation, participants, *message);
            transaction.commit();
            // After the commit, so that the UI never sees a state that may roll back.
            if (message->state != before) prv_announceState(*message);
        } catch (data::invalid_uri const& e) {
            ORV_LOG(4) << className << ": Invalid recipient URI=" << to << ": " << e.what() << "; ignoring";
        } catch (data::not_found const& e) {
            ORV_LOG(4) << className << ": Error sending text message to URI=" << to << ": " << e.what()
                       << "; telling the UI it was not sent";
            prv_refuseText(to, text, ping, st_notFound);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << ": Error sending text message to URI=" << to << ": " << e.what()
                       << (stored ? "; the stored text is sent again once the store takes its send"
                                  : "; telling the UI it was not sent");
            if (!stored) {
                prv_refuseText(to, text, ping, storageError(e.resultCode()));
                continue;
            }
            prv_keepForLater(message->id, Resend{message->externalId, false});
        }
    }
}

// A text the store could not keep: the UI shows it as not sent, with its words, so that the user
// can send it again.
void ConversationManager::prv_refuseText(std::string const& to, std::string const& text, bool ping,
                                         char const* error) const {
    std::string answer = "{\"textMessageError\":{\"conversationUri\":";
    orv::json::writeString(answer, to);
    answer += ",\"text\":";
    orv::json::writeString(answer, text);
    if (ping) answer += ",\"ping\":true";
    answer += ",\"error\":";
    orv::json::writeString(answer, error);
    answer += "}}";
    // Whatever the batch's commit does: the answer says what was not kept.
    auto const send = [this, answer] { m_uiVazozizur.sendTo(answer, "textMessageError", std::string()); };
    orv::db::Batch* const batch = m_database.m_database.batch();
    if (batch && batch->holding())
        batch->afterCommit(send, send);
    else
        send();
}

// The text is stored in the batch's transaction: should the batch lose it, the UI hears the text
// was not sent (the text's own announcements are dropped with the batch).
void ConversationManager::prv_refuseIfLost(std::string const& to, std::string const& text, bool ping) const {
    orv::db::Batch* const batch = m_database.m_database.batch();
    if (!batch || !batch->holding()) return;
    batch->afterCommit(
        {}, [this, to, text, ping, batch] { prv_refuseText(to, text, ping, storageError(batch->lossCode())); });
}

void ConversationManager::sendInternalTextMessage(std::string const& pin, std::string const& text) {
    try {
        data::User::Fields fields;
        fields.pins.insert(orv::pin::Pin(pin));
        data::User const user(m_database, fields, data::User::Match{false, false});
        try {
            data::Contact const contact(m_database, user);
        } catch (data::not_found const&) {
            ORV_LOG(4) << className << ": Attempt to send a textMessage to pin=" << pin
                       << " that is not a contact; ignoring";
            return;
        }
        boost::optional<data::Conversation> conversation;
        boost::optional<data::TextMessage> message;
        Participants participants;
        {
            orv::db::Transaction transaction(m_database.m_database);
            std::unique_ptr<data::Participant> remote;
            conversation.emplace(data::Conversation::openOneToOne(
                m_database, user, data::Conversation::ChatType::Contact, boost::none, &remote));
            participants.push_back(std::move(remote));
            data::Participant const local = data::Participant::addLocalUser(m_database, *conversation);
            message.emplace(m_database, *conversation, local, false, data::TextMessage::Type::Text, text,
                            m_idGenerator.next());
            transaction.commit();
        }
        {
            orv::db::Transaction transaction(m_database.m_database);
            sendStoredMessage(*conversation, participants, *message);
            transaction.commit();
        }
        processCollateralChanges(*conversation, *message, true);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << className << ": Error sending textMessage: " << e.what() << "; ignoring";
    }
}

void ConversationManager::sendStoredMessage(data::Conversation& conversation, Participants const& participants,
                                            data::TextMessage& message) {
    bool sent = false;
    if (conversation.channelId) {
        sent = prv_sendTextMessage(conversation, participants, message, false);
        // A message that could not even be addressed stays no longer Sending.
        if (!sent && message.state != data::TextMessage::State::Failed)
            message.setOutboundState(data::TextMessage::State::Failed, false);
    } else {
        sent = prv_sendToParticipants(conversation, participants, message, false);
    }
    if (!sent) return;
    ORV_LOG(6) << className << ": Emitting metrics for outgoing text message";
    std::string receiver;
    for (auto const& participant : participants) {
        for (auto const& pin : participant->user->address().pins()) {
            if (!receiver.empty()) receiver += ';';
            receiver += pin.text();
        }
    }
    if (m_metric) m_metric(m_profile.pin.text(), receiver, static_cast<int>(m_database.m_clock.time()));
    if (conversation.isSubjectDirty) conversation.markSubjectClean();
}

bool ConversationManager::prv_sendToParticipants(data::Conversation const& conversation,
                                                 Participants const& participants, data::TextMessage& message,
                                                 bool resend) {
    ORV_LOG(6) << className << ": " << (resend ? "Res" : "S") << "ending " << message << " in " << conversation
               << " to " << participants.size() << " participants.";
    if (!message.externalId) {
        ORV_LOG(3) << className << ": Can't send " << message << " as a TextMessage";
        return false;
    }
    std::string list;
    prv_writeParticipantList(participants, list);
    boost::optional<bool> isBroadcast;
    if (message.type == data::TextMessage::Type::Broadcast) isBroadcast = true;
    boost::optional<std::string> subject;
    if (conversation.isSubjectDirty) subject = conversation.subject.empty() ? emptySubject : conversation.subject;
    std::uint32_t const id = static_cast<std::uint32_t>(*message.externalId);
    orv::orv_im::TextMessage const text(
        id, message.type == data::TextMessage::Type::Ping ? std::string("PING!!!") : message.content,
        message.senderDisplayName, conversation.externalId, list, isBroadcast, subject, id);
    std::vector<orv::orv_im::Address> users;
    for (auto const& participant : participants) users.push_back(participant->user->address());
    // A first send goes out under the packet id stored with the text, if any.
    boost::optional<std::uint32_t> stored;
    if (!resend && message.packetId != 0) stored = message.packetId;
    QmtVazozizur::SendOutcome const outcome =
        m_qmtVazozizur.sendToContacts(text, users, true, true, prv_dequeueOf(message.id), stored);
    ORV_LOG(6) << className << ": Sending text message result was " << outcome.first;
    return prv_applySendResult(message, resend, outcome.first, outcome.second);
}

bool ConversationManager::prv_applySendResult(data::TextMessage& message, bool resend,
                                              QmtVazozizur::SendResult::type code, std::uint32_t packetId) {
    using State = data::TextMessage::State;
    bool const sent = code == QmtVazozizur::SendResult::Sent || code == QmtVazozizur::SendResult::Queued;
    // Its datagram waits in the transport's queue: the text's state never goes back for it.
    if (code == QmtVazozizur::SendResult::Queued) m_inQueue[message.id] = packetId;
    if (resend && sent && (message.state == State::Sent || message.state == State::Sending)) {
        // A text sent again keeps its state: its new datagram's reports find it by the packet id. A
        // store that refuses it throws, and the resend is kept for later.
        message.packetId = packetId;
        message.save();
        return true;
    }
    switch (code) {
    case QmtVazozizur::SendResult::Sent:
        if (resend)
            message.setOutboundState(State::Sending, false, packetId);
        else if (message.packetId != packetId)
            message.setPacketId(packetId);
        return true;
    case QmtVazozizur::SendResult::Queued:
        // A first send's text stays Sending; one sent again from Pending stays Pending until its
        // datagram goes.
        if (message.packetId != packetId) message.setPacketId(packetId);
        return true;
    default:
        // The server had it: its first datagram's reports may still come.
        if (resend && message.state == State::Sent) {
            ORV_LOG(4) << className << ": Can't send " << message << " again now (" << code << "); it stays "
                       << State::Sent;
            return false;
        }
        message.setOutboundState(State::Failed, false);
        return false;
    }
}

QmtVazozizur::Dequeue ConversationManager::prv_dequeueOf(std::int64_t id) {
    return [this, id](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueReason::type reason) {
        auto const queued = m_inQueue.find(id);
        if (queued != m_inQueue.end() && queued->second == out.id) m_inQueue.erase(queued);
        textMessageDequeued(id, reason, out.id);
    };
}

bool ConversationManager::prv_inQueue(data::TextMessage const& message) const {
    auto const queued = m_inQueue.find(message.id);
    return queued != m_inQueue.end() && queued->second == message.packetId;
}

void ConversationManager::prv_writeParticipantList(Participants const& participants, std::string& text) {
    for (auto const& participant : participants) {
        auto const& pins = participant->user->address().pins();
        if (pins.empty()) continue;
        text += pins.begin()->text();
        text += ':';
        text += participant->user->displayName();
        text += ',';
    }
}

void ConversationManager::prv_announceState(data::TextMessage const& message) const {
    if (!message.conversationUri) return;
    protocol::SendArgs args;
    args.id = message.conversationUri->text();
    sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, message, args);
}

}  // namespace pav::core
