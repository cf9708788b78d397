#include "wmgroups/qmt/PersistedQMTConnection.h"

#include "runtime/db/Batch.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <algorithm>
#include <limits>

namespace tuq::qmt {

namespace {

char const st_tag[] = "TUQ::qmt::PersistedQMTConnection";
using SendResult = orv::qmt::RateLimiter::SendResult;
using database::UnsentMessage;

// The transport's codes that may clear up by themselves: the row waits for a retry.
bool isTemporary(orv::qmt::DeliveryInfo::Code code) {
    switch (static_cast<std::uint32_t>(code)) {
    case orv::qmt::DeliveryInfo::GeneralFailure:
    case orv::qmt::DeliveryInfo::Timeout:
    case 6:
    case orv::qmt::DeliveryInfo::FailureAtService:
    case orv::qmt::DeliveryInfo::QmtTimeout: return true;
    default: return false;
    }
}

}  // namespace

PersistedQMTConnection::PersistedQMTConnection(std::string contentType, std::string qualifier, SendFunction send,
                                               ReceiveFunction receive, PinBlocked isPinBlocked,
                                               database::PersistedInterface& db, std::string const& type,
                                               Timeouts const& timeouts, SendQueued sendQueued,
                                               DeliveryReport onDeliveryReport, PermanentError onPermanentError,
                                               orv::io::Clock clock)
    : QMTConnection(std::move(contentType), std::move(qualifier), std::move(send), std::move(receive),
                    std::move(isPinBlocked)),
      PersistedConnection(db, type, timeouts.unsentRetry, timeouts.sentRetry, timeouts.ackedRetry,
                          timeouts.maxUnackedRetries, timeouts.maxAckedRetries, std::move(clock)),
      m_sendQueued(std::move(sendQueued)),
      m_onDeliveryReport(std::move(onDeliveryReport)),
      m_onPermanentError(std::move(onPermanentError)),
      m_letGo(st_tag + (": " + m_type), [this] { return prv_takeAgain(); }) {
    // What was handed over before the last stop goes again with the first resume, whatever its age:
    // the reports its transport owed died with that run. What waited for room (never handed over)
    // goes then too, right behind it, under its own ids, and anything new waits behind that.
    // The store keeps times as signed 64-bit numbers.
    auto const everything = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    resetMessageStates(0, everything, everything, true, true, boost::none, boost::none);
    m_lastRunsRows = !loadMessagesInState(UnsentMessage::State_Retry).empty();
    if (!loadMessagesInState(UnsentMessage::State_LocalFail).empty()) {
        m_roomWait.waiting = true;
        m_roomWait.pending = true;
    }
}

bool PersistedQMTConnection::resendUnreported(bool withQueued) {
    ORV_LOG(5) << st_tag << "::resendUnreported: the transport lost the reports of what it had";
    // A store that can't read the rows refuses them all: they keep their states for the next try.
    database::PersistedInterface::Messages rows;
    if (!m_db.getUnsentMessages(m_type, rows, boost::none, boost::none)) return false;
    bool queueOnly = false;
    AheadOfTheWait const ahead(*this);
    for (auto const& row : rows) {
        bool const handedOver = row->state == UnsentMessage::State_Initial || row->state == UnsentMessage::State_Sent ||
                                row->state == UnsentMessage::State_Acked ||
                                (withQueued && row->state == UnsentMessage::State_Queued);
        // A row still held for its commit never reached the transport; release() offers it.
        if (!handedOver || std::find(m_held.begin(), m_held.end(), row->id) != m_held.end()) continue;
        // While the transport says it is down, the row waits for the resume that its return forces,
        // as at a start.
        if (!m_sendingEnabled) {
            row->state = UnsentMessage::State_Retry;
            updateMessage(*row);
            m_lastRunsRows = true;
            continue;
        }
        m_refused = false;
        Result const result = pro_sendMessage(
            row->destinations.value_or(utils::PinSet()), row->message, row->sendRetryCounter, row->ackRetryCounter,
            row->id, row->noDeliveryConfirmation, queueOnly, row->expiry, row->subtype, row->foreignKeyData);
        // A store that refuses one refuses the rest: they keep their rows for the next try.
        if (m_refused) return false;
        // The rest waits for the retries, as a retry pass leaves it.
        if (result == SendResult::QueueFull) queueOnly = true;
    }
    return true;
}

void PersistedQMTConnection::reopened() {
    if (!resendUnreported()) prv_letGo();
}

PersistedQMTConnection::Result PersistedQMTConnection::sendMessage(orv::pin::Pin const& destination,
                                                                   utils::Serializable const& message,
                                                                   bool noDeliveryConfirmation,
                                                                   boost::optional<std::uint64_t> expiry,
                                                                   boost::optional<std::string> const& subtype,
                                                                   boost::optional<std::string> const& foreignKeyData) {
    ORV_LOG(5) << st_tag << "::sendMessage - New Message pin=" << destination;
    Bytes bytes;
    if (!serializeMessage(message, bytes)) return SendResult::PermanentFailure;
    return pro_sendMessage(utils::PinSet{destination}, bytes, 0, 0u, 0, noDeliveryConfirmation, !m_sendingEnabled,
                           expiry, subtype, foreignKeyData);
}

PersistedQMTConnection::Result PersistedQMTConnection::sendMessage(utils::PinSet const& destinations,
                                                                   utils::Serializable const& message,
                                                                   bool noDeliveryConfirmation,
                                                                   boost::optional<std::uint64_t> expiry,
                                                                   boost::optional<std::string> const& subtype,
                                                                   boost::optional<std::string> const& foreignKeyData) {
    ORV_LOG(5) << st_tag << "::sendMessage multiple messages";
    Bytes bytes;
    if (!serializeMessage(message, bytes)) return SendResult::PermanentFailure;
    return pro_sendMessage(destinations, bytes, 0, 0u, 0, noDeliveryConfirmation, !m_sendingEnabled, expiry, subtype,
                           foreignKeyData);
}

PersistedQMTConnection::Result PersistedQMTConnection::pro_sendMessage(
    utils::PinSet const& destinations, Bytes const& payload, std::uint32_t sendRetryCounter,
    boost::optional<std::uint32_t> ackRetryCounter, std::uint32_t oldId, bool noDeliveryConfirmation, bool queueOnly,
    boost::optional<std::uint64_t> expiry, boost::optional<std::string> const& subtype,
    boost::optional<std::string> const& foreignKeyData) {
    if (expiry && pro_now() > *expiry) {
        ORV_LOG(3) << st_tag << "::pro_sendMessage: message " << oldId << " will not be sent, message has expired";
        if (oldId != 0) deleteMessage(oldId);
        return SendResult::PermanentFailure;
    }
    std::uint32_t const id = nextMessageId();
    if (oldId != 0) {
        ORV_LOG(5) << st_tag << "::pro_sendMessage: retry of message " << oldId << " using new id " << id
                   << " with retryCount " << sendRetryCounter;
    }
    if (!m_sendingEnabled) queueOnly = true;
    // Behind those waiting for room in the transport's queue, a message waits its turn; one the
    // transport had goes again ahead of them.
    if (m_roomWait.waiting && !m_ahead.on) queueOnly = true;

    UnsentMessage row;
    row.id = id;
    row.type = m_type;
    row.destinations = destinations;
    row.message = payload;
    row.sendRetryCounter = sendRetryCounter;
    row.ackRetryCounter = ackRetryCounter;
    row.noDeliveryConfirmation = noDeliveryConfirmation;
    row.subtype = subtype;
    row.foreignKeyData = foreignKeyData;
    row.expiry = expiry;
    row.previousSendTime = pro_now();
    row.state = queueOnly ? UnsentMessage::State_LocalFail : UnsentMessage::State_Initial;
    ORV_LOG(6) << st_tag << "::prv_initMessage: initialising message with id " << id;
    if (oldId != 0) {
        // The re-send takes the old row's place in one step; when that fails the old row stays, and the
        // next message takes the id.
        if (!replaceMessage(oldId, row)) {
            m_refused = true;
            giveBack(id);
            return SendResult::QueueFull;
        }
    } else {
        addMessage(row);
    }
    if (queueOnly) {
        prv_behind(id);
        return SendResult::QueueFull;
    }
    if (m_holding) {
        m_held.push_back(id);
        return SendResult::Queued;
    }
    Result const result = QMTConnection::sendMessage(id, destinations, payload);
    prv_handleSendResult(result, row, prv_sendsHeldBack());
    if (result == SendResult::QueueFull) prv_behind(id);
    return result;
}

PersistedQMTConnection::AheadOfTheWait::AheadOfTheWait(PersistedQMTConnection& queue) : m_queue(queue) {
    m_queue.m_ahead = Ahead{};
    m_queue.m_ahead.on = true;
}

PersistedQMTConnection::AheadOfTheWait::~AheadOfTheWait() {
    boost::optional<std::uint32_t> const first = m_queue.m_ahead.firstBehind;
    m_queue.m_ahead = Ahead{};
    if (first) m_queue.prv_moveBehind(*first);
}

void PersistedQMTConnection::prv_behind(std::uint32_t id) {
    if (m_ahead.on && !m_ahead.firstBehind) m_ahead.firstBehind = id;
}

void PersistedQMTConnection::prv_moveBehind(std::uint32_t first) {
    // Stored before the message that had to wait, they never reached the transport: under new ids
    // they follow it, in their order.
    std::size_t moved = 0;
    for (auto const& row : loadMessagesInState(UnsentMessage::State_LocalFail)) {
        if (row->id >= first) break;
        UnsentMessage behind = *row;
        behind.id = nextMessageId();
        if (!replaceMessage(row->id, behind)) {
            giveBack(behind.id);
            ORV_LOG(3) << st_tag << ": " << m_type << ": Can't move the messages waiting for room behind those sent "
                       << "again; " << moved << " moved";
            return;
        }
        ++moved;
    }
    if (moved != 0)
        ORV_LOG(5) << st_tag << ": " << m_type << ": " << moved
                   << " messages waiting for room went behind the messages sent again ahead of them";
}

void PersistedQMTConnection::release() {
    m_holding = false;
    std::vector<std::uint32_t> held;
    held.swap(m_held);
    for (std::uint32_t id : held) {
        // A row rolled back with its transaction, or already answered, is not offered.
        auto row = loadMessage(id);
        if (!row || row->state != UnsentMessage::State_Initial) continue;
        if (m_roomWait.waiting) {
            row->state = UnsentMessage::State_LocalFail;
            prv_written(updateMessage(*row));
            continue;
        }
        prv_handleSendResult(QMTConnection::sendMessage(id, row->destinations.value_or(utils::PinSet()), row->message),
                             *row, prv_sendsHeldBack());
    }
    if (m_roomWait.pending) queueHasRoom();
}

void PersistedQMTConnection::prv_waitForRoom() {
    if (m_roomWait.waiting) return;
    m_roomWait = RoomWait{};
    m_roomWait.waiting = true;
    ORV_LOG(4) << st_tag << ": " << m_type
               << ": The transport's queue is full; messages wait in the store, in order, until it has room";
}

void PersistedQMTConnection::queueHasRoom() { prv_offerWaiting(m_letGo.waiting()); }

void PersistedQMTConnection::prv_offerWaiting(bool storeRefusing) {
    if (!m_roomWait.waiting) return;
    // Held sends commit first; a refusing store takes its rows again first; sending off waits for
    // the transport; what the last run's transport had goes first; a drain under way goes on.
    m_roomWait.pending = m_holding || storeRefusing || !m_sendingEnabled || m_lastRunsRows || m_roomWait.draining;
    if (m_roomWait.pending) return;
    m_roomWait.draining = true;
    struct Drained {
        RoomWait& wait;
        ~Drained() { wait.draining = false; }
    } const drained{m_roomWait};
    std::size_t const letGo = m_letGo.count();
    auto const rows = loadMessagesInState(UnsentMessage::State_LocalFail);
    if (!m_roomWait.countSaid) {
        m_roomWait.countSaid = true;
        ORV_LOG(4) << st_tag << ": " << m_type << ": " << rows.size()
                   << " messages wait in the store for room in the transport's queue";
    }
    for (auto const& row : rows) {
        if (row->expiry && pro_now() > *row->expiry) {
            prv_written(deleteMessage(row->id));
            continue;
        }
        // Recorded as handed over before it is: should the store refuse the write that follows,
        // it goes again under a new id, never twice under this one.
        row->state = UnsentMessage::State_Queued;
        row->previousSendTime = pro_now();
        if (!updateMessage(*row)) {
            prv_letGo();
            m_roomWait.pending = true;
            return;
        }
        // Never handed to the transport under its id: it goes under it now.
        Result const result =
            QMTConnection::sendMessage(row->id, row->destinations.value_or(utils::PinSet()), row->message);
        // It keeps its row and its place for the next room.
        if (result == SendResult::QueueFull) {
            row->state = UnsentMessage::State_LocalFail;
            prv_written(updateMessage(*row));
            if (m_letGo.count() != letGo) m_roomWait.pending = true;
            return;
        }
        ++m_roomWait.sent;
        // Queued is written already; a datagram held for its batch's commit keeps Initial, as a new one.
        if (result != SendResult::Queued) {
            row->state = UnsentMessage::State_Initial;
            prv_handleSendResult(result, *row, prv_sendsHeldBack());
        } else {
            prv_written(true);
        }
        if (m_letGo.count() != letGo) {
            m_roomWait.pending = true;
            return;
        }
    }
    ORV_LOG(4) << st_tag << ": " << m_type << ": The " << m_roomWait.sent
               << " messages that waited for room in the transport's queue went";
    m_roomWait = RoomWait{};
}

bool PersistedQMTConnection::prv_sendsHeldBack() const { return m_batch && m_batch->holding(); }

void PersistedQMTConnection::prv_handleSendResult(Result result, UnsentMessage& row, bool heldBack) {
    if (row.state == UnsentMessage::State_Deleted) return;
    switch (result) {
    case SendResult::Sent:
        if (m_sentRetryTimeout == 0) {
            prv_written(deleteMessage(row.id));
        } else {
            // Held back until the batch's commit: the row keeps its state ("Initial", which start-up
            // sends again) until the server's report for it, which comes after it went out.
            if (!heldBack) row.state = UnsentMessage::State_Sent;
            ++row.sendRetryCounter;
            prv_written(updateMessage(row));
        }
        break;
    case SendResult::Queued:
        row.state = UnsentMessage::State_Queued;
        prv_written(updateMessage(row));
        break;
    case SendResult::QueueFull:
        row.state = UnsentMessage::State_LocalFail;
        prv_written(updateMessage(row));
        prv_waitForRoom();
        break;
    case SendResult::PermanentFailure: prv_written(deleteMessage(row.id)); break;
    }
    ORV_LOG(6) << st_tag << "::prv_handleSendResult result " << result << " for message " << row.id;
}

void PersistedQMTConnection::messageDequeued(orv::qmt::MessageOut const& message,
                                             orv::qmt::RateLimiter::DequeueReason::type reason) {
    // While the store refuses, it goes untried: the row goes again once the store takes a write.
    if (m_letGo.waiting()) {
        m_letGo.letGo();
        return;
    }
    auto row = loadMessage(message.id);
    if (!row) {
        ORV_LOG(5) << st_tag << "::messageDequeued Message " << message.id << " not found";
        return;
    }
    prv_handleSendResult(
        reason == orv::qmt::RateLimiter::DequeueReason::Sent ? SendResult::Sent : SendResult::PermanentFailure, *row);
}

orv::qmt::ReceiveResult::type PersistedQMTConnection::receivedMessage(orv::qmt::MessageIn const& message) {
    ORV_LOG(5) << st_tag << ":receiveMessage from pin=" << message.from.addr;
    if (m_onMessageFromPin) {
        // One from no PIN is left to the base, which logs and drops it.
        auto const pin = orv::pin::Pin::parse(message.from.addr);
        if (pin && *pin != orv::pin::Pin::m_zero) m_onMessageFromPin(*pin);
    }
    resumeSending(false, boost::none, boost::none);
    return QMTConnection::receivedMessage(message);
}

void PersistedQMTConnection::receiveDeliveryNotification(orv::qmt::DeliveryInfo const& report) {
    char const prefix[] = "::receiveDeliveryNotification: ";
    ORV_LOG(6) << st_tag << prefix << report.messageId << " " << report.type;
    if (m_letGo.waiting()) {
        m_letGo.letGo();
        return;
    }
    auto row = loadMessage(report.messageId);
    if (!row) {
        ORV_LOG(6) << st_tag << prefix << "couldn't load message " << report.messageId;
        return;
    }
    utils::PinSet reported;
    for (auto const& text : report.details) {
        try {
            reported.insert(orv::pin::Pin(text));
        } catch (orv::pin::invalid_pin const&) {
            ORV_LOG(2) << st_tag << prefix << "destination " << text << " is not a valid pin";
        }
    }
    switch (report.type) {
    case orv::qmt::DeliveryInfo::Acked:
        if (m_onDeliveryReport) m_onDeliveryReport(row->destinations.value_or(utils::PinSet()), false);
        if (row->noDeliveryConfirmation || m_ackedRetryTimeout == 0) {
            ORV_LOG(7) << st_tag << prefix << "Delivery confirmation not requested for message " << row->id;
            prv_written(deleteMessage(row->id));
        } else {
            row->state = UnsentMessage::State_Acked;
            row->ackRetryCounter = row->ackRetryCounter.value_or(0) + 1;
            if (*row->ackRetryCounter == 1) row->sendRetryCounter = 1;
            prv_written(updateMessage(*row));
        }
        break;
    case orv::qmt::DeliveryInfo::Delivered: {
        // A report without destinations covers every destination still open: the members it
        // reached are in coverage, as the acknowledgement before it had them out of it.
        utils::PinSet const delivered = reported.empty() ? row->destinations.value_or(utils::PinSet()) : reported;
        if (m_onDeliveryReport) m_onDeliveryReport(delivered, true);
        if (row->subtype) {
            for (auto const& [listener, subtype] : m_deliveryListeners) {
                if (subtype == *row->subtype) listener(row->id, row->subtype, delivered, row->foreignKeyData);
            }
        }
        bool settled = true;
        utils::PinSet remaining = row->destinations.value_or(utils::PinSet());
        if (reported.empty()) {
            // As the server reports in normal work: said once.
            ORV_LOG(m_reportsNameNoDestination ? 7 : 5)
                << st_tag << prefix
                << "no destinations included with DeliveryInfo - assume all destinations have received message";
            m_reportsNameNoDestination = true;
        } else {
            for (auto const& pin : reported) remaining.erase(pin);
            settled = remaining.empty();
            if (settled) ORV_LOG(7) << st_tag << prefix << "all destinations have received the message";
        }
        // What settling means is recorded before the row goes: a store that refuses it keeps the row.
        bool recorded = true;
        if (settled && row->subtype) {
            for (auto const& [listener, subtype] : m_settledListeners) {
                if (subtype == *row->subtype) recorded = listener(row->foreignKeyData) && recorded;
            }
        }
        if (!recorded) {
            prv_letGo();
        } else if (settled) {
            prv_written(deleteMessage(row->id));
        } else {
            row->destinations = remaining;
            prv_written(updateMessage(*row));
        }
        if (m_onMessageFromPin) {
            for (auto const& pin : reported) m_onMessageFromPin(pin);
        }
        break;
    }
    case orv::qmt::DeliveryInfo::Error:
        if (isTemporary(report.code)) {
            ORV_LOG(5) << st_tag << prefix << "temporary network error for message: " << report.code << row->id
                       << ", will retry later";
            row->state = UnsentMessage::State_RemoteFail;
            prv_written(updateMessage(*row));
        } else {
            ORV_LOG(2) << st_tag << prefix << "permanent network error for message " << row->id
                       << ", deleting malformed message; error " << report.code;
            prv_written(deleteMessage(row->id));
            if (m_onPermanentError) m_onPermanentError(report.code);
        }
        break;
    }
    resumeSending(false, boost::none, boost::none);
}

void PersistedQMTConnection::prv_written(bool written) {
    if (!written) {
        prv_letGo();
        return;
    }
    // Written in the batch's transaction: recorded only once that commits.
    if (m_batch && m_batch->holding())
        m_batch->afterCommit({}, [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->prv_letGo();
        });
}

void PersistedQMTConnection::prv_letGo() { m_letGo.letGo(); }

bool PersistedQMTConnection::prv_takeAgain() {
    // A batch's transaction would tell only at its commit: the next try comes after it.
    if (m_batch && m_batch->holding()) return false;
    // A row left Queued may have gone: its dequeue was let go too.
    if (!resendUnreported(true)) return false;
    if (m_roomWait.pending) prv_offerWaiting(false);
    return true;
}

void PersistedQMTConnection::resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                                           boost::optional<std::string> const& subtype) {
    ORV_LOG(5) << st_tag << "::resumeSending" << (forced ? ": forced" : "");
    // While the store refuses, the retries wait for it: what they would send goes with the take-again.
    if (m_letGo.waiting()) return;
    // What waits for room in the transport's queue goes with the room, in order, not at its retry.
    std::uint64_t const triedBefore = m_roomWait.waiting ? 0 : pro_before(m_unsentRetryTimeout);
    resetMessageStates(triedBefore, pro_before(m_sentRetryTimeout), pro_before(m_ackedRetryTimeout), false, forced, pin,
                       subtype);
    prv_retry(forced, pin);
    if (m_roomWait.pending) queueHasRoom();
}

void PersistedQMTConnection::prv_retry(bool forced, boost::optional<orv::pin::Pin> const& pin) {
    if (m_sendQueued) m_sendQueued();
    // While sending is off the rows stay due: they go once it is on again, in their order.
    if (!m_sendingEnabled) return;
    bool queueOnly = false;
    // What a transport lost with its reports (the last run's, one that went while sending was off)
    // goes again, every PIN's, ahead of what waits for room: it was stored before.
    boost::optional<AheadOfTheWait> ahead;
    if (m_lastRunsRows) ahead.emplace(*this);
    m_lastRunsRows = false;
    // Each report resumes the queue: only the rows due are read, not the whole queue.
    for (auto const& row : loadMessagesInState(UnsentMessage::State_Retry)) {
        bool const forPin = pin && row->destinations && row->destinations->count(*pin);
        if (pin && !forPin && !ahead) continue;
        ORV_LOG(row->sendRetryCounter < 2 ? 5 : 3)
            << st_tag << "::prv_retry: retry " << row->sendRetryCounter << " for message " << row->id;
        bool const underLimits = row->sendRetryCounter < m_maxUnackedRetries &&
                                 (!row->ackRetryCounter || *row->ackRetryCounter < m_maxAckedRetries);
        if (!underLimits && !(forced && forPin)) {
            ORV_LOG(6) << st_tag << "::prv_retry: message " << row->id
                       << " will only be retried when we receive a message from the destination,  max retries "
                          "reached for time-based retries";
            continue;
        }
        Result const result = pro_sendMessage(
            row->destinations.value_or(utils::PinSet()), row->message, row->sendRetryCounter, row->ackRetryCounter,
            row->id, row->noDeliveryConfirmation, queueOnly, row->expiry, row->subtype, row->foreignKeyData);
        if (result == SendResult::QueueFull && !queueOnly) {
            ORV_LOG(7) << st_tag
                       << "::sendMessage(multi): queue is full, remaining messages will be retried after they timeout.";
            queueOnly = true;
        }
    }
}

}  // namespace tuq::qmt
