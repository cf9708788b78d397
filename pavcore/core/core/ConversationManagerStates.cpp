// Delivery states after the first send: the rate limiter's dequeue, the transport's reports, and
// resending on request, on a route failure, at start-up and when the transport lost its reports.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
// The transport's route failure; its code printer gives it no name.
std::uint32_t const routeFailure = 6;

std::uint32_t rawCodeOf(orv::qmt::DeliveryInfo const& info) { return info.rawCode ? *info.rawCode : info.code; }
}  // namespace

void ConversationManager::textMessageDequeued(long long id, orv::qmt::RateLimiter::DequeueReason::type reason,
                                              boost::optional<std::uint32_t> packetId) {
    DeliveryBacklog::Item item;
    item.kind = DeliveryBacklog::Item::Kind::Dequeue;
    item.messageId = id;
    item.reason = reason;
    item.packetId = packetId;
    m_backlog.offer(std::move(item));
}

void ConversationManager::receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) {
    DeliveryBacklog::Item item;
    item.kind = DeliveryBacklog::Item::Kind::Report;
    item.report = info;
    m_backlog.offer(std::move(item));
}

bool ConversationManager::prv_applyDelivery(DeliveryBacklog::Item const& item) {
    using Kind = DeliveryBacklog::Item::Kind;
    // A failing store (full, an I/O error) is kept for later; anything else would fail again.
    auto const failed = [](orv::db::db_error const& e) { return !orv::db::isTransient(e.resultCode()); };
    if (item.kind == Kind::Send) return prv_resendOne(item);
    if (item.kind == Kind::Dequeue) {
        try {
            prv_applyDequeue(item);
        } catch (data::not_found const&) {
            ORV_LOG(6) << className << ": No text message found with id=" << item.messageId << " for dequeue";
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << className << ": Error looking for text message with id=" << item.messageId
                       << " for dequeue; error reason: " << e.what();
            return failed(e);
        }
        return true;
    }
    orv::qmt::DeliveryInfo const& info = item.report;
    try {
        prv_applyReport(info);
    } catch (data::not_found const&) {
        ORV_LOG(6) << className << ": " << info << " does not correspond to an outbound text message; ignoring";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error checking for an outbound text message corresponding to " << info
                   << "; reason: " << e.what();
        return failed(e);
    }
    return true;
}

void ConversationManager::prv_applyDequeue(DeliveryBacklog::Item const& item) {
    using State = data::TextMessage::State;
    using Reason = orv::qmt::RateLimiter::DequeueReason;
    data::TextMessage message = data::TextMessage::lookupById(m_database, item.messageId);
    if (item.packetId && message.packetId != *item.packetId) {
        ORV_LOG(5) << className << ": Dequeue of packetId=" << *item.packetId << " is not of " << message
                   << "; ignoring";
        return;
    }
    // A Sent text that went again stays Sent.
    if (!message.setOutboundState(item.reason == Reason::Sent ? State::Sending : State::Failed, true)) return;
    ORV_LOG(5) << className << ": Updated " << message << " with dequeue reason=" << item.reason;
    prv_announceState(message);
}

void ConversationManager::prv_applyReport(orv::qmt::DeliveryInfo const& info) {
    using State = data::TextMessage::State;
    data::TextMessage message = data::TextMessage::lookupByPacketId(m_database, info.messageId);
    bool changed = false;
    switch (info.type) {
    case orv::qmt::DeliveryInfo::Acked: changed = message.setOutboundState(State::Sent, true); break;
    case orv::qmt::DeliveryInfo::Delivered: changed = message.setOutboundState(State::Delivered, true); break;
    case orv::qmt::DeliveryInfo::Error:
        if (rawCodeOf(info) == routeFailure && !message.isInbound && message.state == State::Sending &&
            m_resendOnRouteFailure) {
            ORV_LOG(4) << className << ": WMIO failed to send " << message << "; attempting to resend";
            prv_resendTextMessage(message);
            return;
        }
        // A report that comes after the peer had the message says nothing about its delivery.
        if (message.state == State::Delivered || message.state == State::Read) {
            ORV_LOG(5) << className << ": Ignoring late " << info << " for " << message;
            return;
        }
        changed = message.setOutboundState(State::Failed, true);
        break;
    default:
        ORV_LOG(4) << className << ": Ignoring unknown delivery status " << info.type << " for " << message;
        return;
    }
    // A report that changes nothing (one more Acked) tells the UI nothing.
    if (!changed) return;
    ORV_LOG(5) << className << ": Updated " << message << " with " << info;
    prv_announceState(message);
}

void ConversationManager::prv_resendTextMessage(data::TextMessage& message) {
    using State = data::TextMessage::State;
    if (message.isInbound ||
        (message.state != State::Sending && message.state != State::Sent && message.state != State::Failed)) {
        ORV_LOG(4) << className << ": Refusing to resend " << message << "; not outbound, or not Sending or Failed";
        return;
    }
    State::type const before = message.state;
    bool announce = true;
    try {
        prv_markForResend(message);
        data::Conversation const conversation = data::Conversation::lookupById(m_database, message.conversationId);
        Participants participants;
        if (!data::Participant::loadAll(m_database, conversation.id, participants)) {
            ORV_LOG(3) << className << ": Cannot resend " << message
                       << "; failed to lookup participants; will attempt to resend on next restart";
        } else if (!prv_sendToParticipants(conversation, participants, message, true)) {
            ORV_LOG(3) << className << ": Failed to resend " << message << "; will attempt to resend on next restart";
        } else {
            ORV_LOG(5) << className << ": Resent " << message;
            announce = message.state != before;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Cannot resend " << message << "; reason: " << e.what()
                   << "; will attempt to resend on next restart";
    }
    if (announce) prv_announceState(message);
}

void ConversationManager::resendTextMessage(orv::json::parser::Object const& request) {
    try {
        data::Uri const uri = data::Uri::parse(request.get("conversationUri").asString());
        if (uri.type() != data::Uri::Type::Conversation) {
            std::ostringstream text;
            text << "Invalid URI type=" << uri.type();
            throw orv::json::parser::exception(text.str());
        }
        std::uint64_t const ordinal = request.get("id").asScalar().asUInt64FromString();
        data::TextMessage message = data::TextMessage::lookupByOrdinal(m_database, uri, ordinal);
        prv_resendTextMessage(message);
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(e.what());
    } catch (data::not_found const& e) {
        ORV_LOG(4) << className << ": Ignoring PAVDS resendTextMessage; " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to process PAVDS resendTextMessage; " << e.what();
    }
}

void ConversationManager::resendPendingTextMessages() {
    // A stop between storing and sending leaves a message Pending without a packet id, and the
    // delivery reports of the last run's sockets never reach this one: a message left Sending or
    // Sent goes again too, in order, and the peer drops what it already has.
    prv_resendUndelivered(true);
}

void ConversationManager::resendUnreported() {
    resendUnreportedTextMessages();
    m_fileTransferManager.resendUnreported();
}

void ConversationManager::resendUnreportedTextMessages() {
    // What waits in the rate limiter's queue is still its own; what waits Pending, kept to be sent
    // again later, goes then.
    prv_resendUndelivered(false);
}

void ConversationManager::prv_resendUndelivered(bool atStart) {
    using State = data::TextMessage::State;
    data::TextMessage::List messages;
    if (!data::TextMessage::loadUndeliveredOutbound(m_database, messages)) {
        ORV_LOG(2) << className
                   << (atStart ? ": Can't load messages for resend; unsent messages from last session will not be "
                                 "retransmitted now"
                               : ": Can't load messages for resend; messages whose delivery reports the transport "
                                 "lost will not be retransmitted now");
        return;
    }
    // What still waits in the rate limiter's queue (or Pending, kept to be sent again later) goes
    // from there.
    if (!atStart)
        messages.erase(std::remove_if(messages.begin(), messages.end(),
                                      [this](auto const& message) {
                                          return message->state == State::Pending || prv_inQueue(*message);
                                      }),
                       messages.end());
    ORV_LOG(5) << className << ": Resending " << messages.size()
               << (atStart ? " pending TextMessages" : " TextMessages whose delivery reports the transport lost");
    for (auto const& message : messages) prv_queueResend(message->id, Resend{message->externalId, false});
    m_resendWork.start();
}

void ConversationManager::prv_sendAgain(data::TextMessage& message) {
    using State = data::TextMessage::State;
    if (message.isInbound || message.state == State::Delivered || message.state == State::Read) return;
    State::type const before = message.state;
    if (!prv_markForResend(message)) {
        ORV_LOG(3) << className << ": Can't mark " << message << " " << State::Pending << "; it will not be resent";
        return;
    }
    data::Conversation const conversation = data::Conversation::lookupById(m_database, message.conversationId);
    Participants participants;
    if (!data::Participant::loadAll(m_database, conversation.id, participants)) {
        ORV_LOG(3) << className << ": Can't load participants for conversationId=" << message.conversationId << "; "
                   << message << " will not be resent";
        return;
    }
    prv_sendToParticipants(conversation, participants, message, true);
    if (message.state != before) prv_announceState(message);
}

bool ConversationManager::prv_markForResend(data::TextMessage& message) {
    using State = data::TextMessage::State;
    if (message.state == State::Pending) return true;
    // Its transport or its server had it: what is sent again never turns it back. Its last
    // datagram's id goes (a late report of it finds nothing); a store that refuses throws, and it
    // is resent later.
    if (message.state == State::Sent || message.state == State::Sending) {
        message.packetId = 0;
        message.save();
        return true;
    }
    // A resend starts from Pending, which drops the last run's packet id.
    return message.setOutboundState(State::Pending, true);
}

}  // namespace pav::core
