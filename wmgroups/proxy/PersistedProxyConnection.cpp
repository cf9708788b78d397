#include "wmgroups/proxy/PersistedProxyConnection.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/utils/exceptions.h"

#include <cerrno>
#include <cstdlib>

namespace tuq::proxy {

namespace {

char const st_tag[] = "TUQ::proxy::PersistedProxyConnection";
using database::UnsentMessage;
namespace Subtype = qmt::MessageType::Subtype;

}  // namespace

std::uint32_t PersistedProxyConnection::requestNumber(boost::optional<std::string> const& text) {
    if (!text || text->empty() || text->size() > 10) return 0;
    for (char c : *text)
        if (c < '0' || c > '9') return 0;
    unsigned long long const value = std::strtoull(text->c_str(), nullptr, 10);
    return value > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(value);
}

namespace {

bool isFailed(std::string const& state) {
    return state == UnsentMessage::State_LocalFail || state == UnsentMessage::State_RemoteFail;
}

}  // namespace

PersistedProxyConnection::PersistedProxyConnection(Connection& connection, ProxyCallbacks& callbacks,
                                                   database::PersistedInterface& store,
                                                   std::uint64_t unsentRetryTimeout, std::uint64_t sentRetryTimeout,
                                                   std::uint32_t maxRetries, orv::io::Clock clock)
    : Proxy(connection, callbacks),
      PersistedConnection(store, qmt::MessageType::PROXY_QMT_MESSAGE_TYPE, unsentRetryTimeout, sentRetryTimeout,
                          sentRetryTimeout, maxRetries, maxRetries, std::move(clock)) {
    // What the core refused before the stop, and what waited behind it, goes as the link is ready,
    // under its own ids: it stays as it is now.
    resetMessageStates(0, pro_before(m_sentRetryTimeout), boost::none, true, true, boost::none, boost::none);
    if (!prv_waiting().empty()) {
        m_coreWait.waiting = true;
        m_coreWait.pending = true;
    }
}

void PersistedProxyConnection::pro_handleInboundMessage(std::string const& cid, std::string const& addr,
                                                        std::string const& qual, std::string const& payload) {
    Proxy::pro_handleInboundMessage(cid, addr, qual, payload);
    if (m_onMessageFromPin) {
        try {
            orv::pin::Pin const pin(addr);
            if (pin != orv::pin::Pin::m_zero) m_onMessageFromPin(pin);
        } catch (orv::pin::invalid_pin const&) {
        }
    }
    resumeSending(false, boost::none, boost::none);
}

bool PersistedProxyConnection::sendMessage(std::uint32_t, std::string const& cid,
                                           boost::optional<utils::PinSet> const& pins, std::string const& payload,
                                           std::string const& subtype, bool noDeliveryConfirmation,
                                           boost::optional<std::string> const& groupServerId,
                                           boost::optional<std::uint64_t> expiry,
                                           boost::optional<std::string> const& foreignKeyData) {
    return prv_send(cid, pins, payload, subtype, noDeliveryConfirmation, groupServerId, expiry, foreignKeyData, 0, 0);
}

bool PersistedProxyConnection::prv_send(std::string const& cid, boost::optional<utils::PinSet> const& pins,
                                        std::string const& payload, std::string const& subtype,
                                        bool noDeliveryConfirmation, boost::optional<std::string> const& groupServerId,
                                        boost::optional<std::uint64_t> expiry,
                                        boost::optional<std::string> const& foreignKeyData,
                                        std::uint32_t sendRetryCounter, std::uint32_t oldId) {
    if (expiry && pro_now() > *expiry) {
        ORV_LOG(3) << st_tag << "::prv_send: message " << cid << " - " << subtype
                   << " will not be sent, message has expired";
        if (oldId != 0) deleteMessage(oldId);
        // The caller learns that the message did not go.
        return false;
    }
    ORV_LOG(5) << st_tag << "::prv_send: Sending proxy message: " << cid << " - " << subtype;
    std::uint32_t const id = nextMessageId();
    bool held = false;
    if (subtype == Subtype::MEMBERSHIP_REQUEST || subtype == Subtype::ACCESS_REQUEST) {
        bool const access = subtype == Subtype::ACCESS_REQUEST;
        auto rows = loadMessages(subtype, access ? groupServerId : boost::none);
        // The row being re-sent is not an outstanding one.
        auto first = rows.begin();
        while (first != rows.end() && (*first)->id == oldId) ++first;
        if (first != rows.end()) {
            if (!isFailed((*first)->state)) {
                ORV_LOG(6) << st_tag
                           << (access ? "::prv_send: dropping extra access request for group"
                                      : "::prv_send: dropping extra membership request");
                if (oldId != 0) deleteMessage(oldId);
                return true;
            }
            deleteMessage((*first)->id);
        }
    } else if (subtype == Subtype::BACKUP_REQUEST) {
        std::uint32_t const number = requestNumber(foreignKeyData);
        for (auto const& row : loadMessages(subtype, groupServerId)) {
            if (row->id != oldId && requestNumber(row->foreignKeyData) < number) held = true;
        }
        if (held) {
            ORV_LOG(6) << st_tag << "::prv_send: Message " << id
                       << " is being queued due to an older undelivered Backup request for group "
                       << groupServerId.value_or("");
        }
    }

    // Behind the requests waiting for the core, a request waits its turn.
    bool const behind = !held && m_coreWait.waiting && !m_ahead;
    if (behind) ORV_LOG(6) << st_tag << "::prv_send: Message " << id << " waits behind the requests the core refused";
    held = held || behind;

    UnsentMessage row;
    row.id = id;
    row.type = m_type;
    row.subtype = subtype;
    row.destinations = pins;
    row.message.assign(payload.begin(), payload.end());
    row.noDeliveryConfirmation = noDeliveryConfirmation;
    row.groupServerId = groupServerId;
    row.expiry = expiry;
    row.foreignKeyData = foreignKeyData;
    row.sendRetryCounter = sendRetryCounter;
    row.ackRetryCounter = 0u;
    row.previousSendTime = pro_now();
    row.state = held ? UnsentMessage::State_LocalFail : UnsentMessage::State_Initial;
    ORV_LOG(5) << st_tag << "::prv_send: saving proxy message: " << cid << " - " << subtype << " - " << row.state;
    if (oldId != 0) {
        // The re-send takes the old row's place in one step; when that fails the old row stays.
        if (!replaceMessage(oldId, row)) return false;
    } else {
        addMessage(row);
    }
    if (held) return true;

    try {
        if (QmtProxy::sendMessage(id, cid, pins, payload, subtype, noDeliveryConfirmation, groupServerId, expiry,
                                  foreignKeyData)) {
            ORV_LOG(5) << st_tag << "::prv_send: Sent proxy message: " << id;
            return true;
        }
        ORV_LOG(2) << st_tag << "::prv_send: invalid message " << id << " - deleting";
        deleteMessage(id);
        return false;
    } catch (utils::qmtproxy_error const&) {
        ORV_LOG(6) << st_tag << "::prv_send: queuing message " << id << " until hello init done";
        row.state = UnsentMessage::State_Retry;
        updateMessage(row);
        return true;
    }
}

void PersistedProxyConnection::pro_handleOutboundMessageResponse(std::uint64_t id, std::string const& status) {
    char const prefix[] = "::pro_handleOutboundMessageResponse: ";
    auto row = loadMessage(static_cast<std::uint32_t>(id));
    if (!row) {
        ORV_LOG(2) << st_tag << prefix << "unable to load message " << id << "(" << status << ")";
        return;
    }
    if (status == "RequestError" || status == "PermanentFailure") {
        ORV_LOG(2) << st_tag << prefix << "message " << id << " failed permanently";
        deleteMessage(row->id);
        prv_coreAnswered(row->id, false);
        return;
    }
    if (status == "NotRegistered" || status == "QueueFull") {
        // Said as the wait begins; the tries of the wait quietly.
        ORV_LOG(m_coreWait.waiting ? 6 : 2) << st_tag << prefix << "message " << id << " failed - will retry";
        row->state = UnsentMessage::State_LocalFail;
        updateMessage(*row);
        prv_waitForCore(status);
        prv_coreAnswered(row->id, false);
        return;
    }
    if (m_sentRetryTimeout != 0 && !row->noDeliveryConfirmation) {
        ORV_LOG(6) << st_tag << prefix << "message " << id << " (type=" << (row->subtype ? 1 : 0) << ") was "
                   << "sent or queued by pavcore";
        row->state = UnsentMessage::State_Sent;
        ++row->sendRetryCounter;
        updateMessage(*row);
        prv_coreAnswered(row->id, true);
        resumeSending(false, boost::none, boost::none);
        return;
    }
    deleteMessage(row->id);
    prv_coreAnswered(row->id, true);
}

void PersistedProxyConnection::pro_connectionReady() {
    ORV_LOG(5) << st_tag << "::pro_connectionReady() - resume sending";
    // The first connection may still bring the answers of what the core took before the start. On a
    // later one, what waits for the core's status or the server's answer went on an earlier
    // connection, its answer with that connection's core or daemon: it goes again.
    bool const again = m_readyBefore;
    m_readyBefore = true;
    // What the core had goes again ahead of what waits for it, which goes behind.
    m_ahead = true;
    if (!again) {
        resumeSending(false, boost::none, boost::none);
    } else {
        // The statuses awaited went with the connection.
        m_coreWait.probe.reset();
        m_coreWait.awaited.clear();
        resetMessageStates(m_coreWait.waiting ? 0 : pro_before(m_unsentRetryTimeout), pro_now() + 1, boost::none, true,
                           true, boost::none, boost::none);
        prv_retry(false, boost::none, boost::none);
    }
    m_ahead = false;
    if (m_coreWait.waiting) prv_drain();
}

void PersistedProxyConnection::requestDone(std::string const& subtype,
                                           boost::optional<std::string> const& foreignKeyData) {
    ORV_LOG(5) << st_tag << "::requestDone requestType=" << subtype;
    deleteRequestMessages(subtype, foreignKeyData);
    if (subtype == Subtype::BACKUP_REQUEST) resumeSending(true, boost::none, Subtype::BACKUP_REQUEST);
}

void PersistedProxyConnection::resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                                             boost::optional<std::string> const& subtype) {
    ORV_LOG(5) << st_tag << "::resumeSending: type=" << subtype.value_or("<none>");
    // What waits for the core goes as it takes requests, in order, not at its retry.
    resetMessageStates(m_coreWait.waiting ? 0 : pro_before(m_unsentRetryTimeout), pro_before(m_sentRetryTimeout),
                       boost::none, false, forced, pin, subtype);
    prv_retry(forced, pin, subtype);
}

void PersistedProxyConnection::prv_retry(bool forced, boost::optional<orv::pin::Pin> const& pin,
                                         boost::optional<std::string> const& subtype) {
    for (auto const& row : loadMessages(subtype)) {
        if (row->state != UnsentMessage::State_Retry) continue;
        bool const hasPins = row->destinations && !row->destinations->empty();
        if (pin && hasPins && !row->destinations->count(*pin)) continue;
        std::string const rowSubtype = row->subtype.value_or("");
        std::string const cid = rowSubtype == Subtype::CMIME_INVITATION ? "CMIME" : "ORV_IM";
        if (row->sendRetryCounter < m_maxUnackedRetries || (forced && (pin || !hasPins))) {
            std::string const payload(row->message.begin(), row->message.end());
            prv_send(cid, row->destinations, payload, rowSubtype, row->noDeliveryConfirmation, row->groupServerId,
                     row->expiry, row->foreignKeyData, row->sendRetryCounter, row->id);
        } else {
            ORV_LOG(6) << st_tag << "::prv_retry: message " << row->id
                       << " will only be retried when we receive a message from the destination,  max retries "
                          "reached for time-based retries";
        }
    }
}

}  // namespace tuq::proxy
