// The proxy queue's wait for the messaging core to take requests again.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/utils/exceptions.h"

#include <vector>

namespace tuq::proxy {

namespace {

char const st_tag[] = "TUQ::proxy::PersistedProxyConnection";
using database::UnsentMessage;
namespace Subtype = qmt::MessageType::Subtype;

}  // namespace

void PersistedProxyConnection::prv_waitForCore(std::string const& status) {
    if (!m_coreWait.waiting) {
        m_coreWait = CoreWait{};
        m_coreWait.waiting = true;
        ORV_LOG(4) << st_tag << ": The core refuses requests for now (" << status
                   << "); requests wait in the store, in order, the first offered again every " << st_tryMs
                   << " ms until it takes it";
    }
    prv_arm();
}

void PersistedProxyConnection::prv_coreAnswered(std::uint32_t id, bool taken) {
    if (!m_coreWait.waiting) return;
    if (m_coreWait.probe == id) m_coreWait.probe.reset();
    if (m_coreWait.awaited.erase(id) != 0 && taken) ++m_coreWait.went;
    // It has room: the rest go.
    if (taken) prv_drain();
    if (m_coreWait.awaited.empty() && !m_coreWait.pending && prv_waiting().empty()) prv_endWait();
}

void PersistedProxyConnection::prv_arm() {
    if (m_coreWait.armed || !m_schedule || !m_coreWait.waiting) return;
    m_coreWait.armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->prv_tryCore();
        },
        boost::posix_time::milliseconds(st_tryMs));
}

void PersistedProxyConnection::prv_tryCore() {
    m_coreWait.armed = false;
    if (!m_coreWait.waiting) return;
    if (m_coreWait.pending) {
        prv_drain();
    } else if (!m_coreWait.probe) {
        auto rows = prv_waiting();
        if (rows.empty()) {
            if (m_coreWait.awaited.empty()) prv_endWait();
            return;
        }
        if (prv_offer(*rows.front()))
            m_coreWait.probe = rows.front()->id;
        else
            m_coreWait.pending = true;
    }
    prv_arm();
}

void PersistedProxyConnection::prv_drain() {
    if (!m_coreWait.waiting) return;
    auto rows = prv_waiting();
    if (!m_coreWait.countSaid && !rows.empty()) {
        m_coreWait.countSaid = true;
        ORV_LOG(4) << st_tag << ": " << rows.size() << " requests wait in the store for the core to take them";
    }
    m_coreWait.pending = false;
    for (auto const& row : rows) {
        if (!prv_offer(*row)) {
            m_coreWait.pending = true;
            prv_arm();
            return;
        }
    }
    if (m_coreWait.awaited.empty()) prv_endWait();
}

bool PersistedProxyConnection::prv_offer(UnsentMessage& row) {
    if (row.expiry && pro_now() > *row.expiry) {
        ORV_LOG(3) << st_tag << "::prv_offer: message " << row.id << " will not be sent, message has expired";
        deleteMessage(row.id);
        return true;
    }
    // Recorded as handed to the link before it is: a stop before its status sends it again under a
    // new id, never twice under this one.
    row.state = UnsentMessage::State_Initial;
    row.previousSendTime = pro_now();
    if (!updateMessage(row)) return false;
    std::string const subtype = row.subtype.value_or("");
    std::string const payload(row.message.begin(), row.message.end());
    try {
        if (QmtProxy::sendMessage(row.id, subtype == Subtype::CMIME_INVITATION ? "CMIME" : "ORV_IM", row.destinations,
                                  payload, subtype, row.noDeliveryConfirmation, row.groupServerId, row.expiry,
                                  row.foreignKeyData)) {
            ORV_LOG(5) << st_tag << "::prv_offer: Sent proxy message that waited: " << row.id;
            m_coreWait.awaited.insert(row.id);
            return true;
        }
        ORV_LOG(2) << st_tag << "::prv_offer: invalid message " << row.id << " - deleting";
        deleteMessage(row.id);
        return true;
    } catch (utils::qmtproxy_error const&) {
        row.state = UnsentMessage::State_LocalFail;
        updateMessage(row);
        return false;
    }
}

database::PersistedInterface::Messages PersistedProxyConnection::prv_waiting() {
    auto rows = loadMessages();
    auto const heldBehindBackup = [&rows](UnsentMessage const& row) {
        if (row.subtype != std::string(Subtype::BACKUP_REQUEST)) return false;
        std::uint32_t const number = requestNumber(row.foreignKeyData);
        for (auto const& other : rows) {
            if (other->id != row.id && other->subtype == row.subtype && other->groupServerId == row.groupServerId &&
                requestNumber(other->foreignKeyData) < number)
                return true;
        }
        return false;
    };
    std::vector<bool> waits;
    for (auto const& row : rows)
        waits.push_back(row->state == UnsentMessage::State_LocalFail && !heldBehindBackup(*row));
    database::PersistedInterface::Messages waiting;
    for (std::size_t n = 0; n < rows.size(); ++n)
        if (waits[n]) waiting.push_back(std::move(rows[n]));
    return waiting;
}

void PersistedProxyConnection::prv_endWait() {
    if (!m_coreWait.waiting) return;
    ORV_LOG(4) << st_tag << ": The " << m_coreWait.went << " requests that waited for the core went";
    m_coreWait = CoreWait{};
}

}  // namespace tuq::proxy
