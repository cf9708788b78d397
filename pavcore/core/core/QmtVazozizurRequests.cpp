// Requests to the server and their responses, the delivery reports of the three transport
// sockets, the server reset after time-outs and the enabling and disabling of the service.
#include "pavcore/core/core/QmtVazozizur.h"

#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/FileTransferReceiver.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/qmt/KeyId.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint8_t const st_contactListUpdate = 75;
std::uint8_t const st_contactListUpdateRequest = 76;
}  // namespace

QmtVazozizur::SendResult::type QmtVazozizur::prv_sendRequest(std::string const& frame, std::uint8_t type,
                                                             std::int32_t requestId, std::uint32_t id, bool force) {
    SendResult::type result = SendResult::MessageOutstanding;
    bool outstanding = false;
    for (auto const& entry : m_serverRequests) outstanding = outstanding || entry.second.type == type;
    if (!outstanding) {
        orv::qmt::MessageOut const out(prv_serverEndpoint(), id, frame.data(), static_cast<std::uint32_t>(frame.size()),
                                       true, std::string(qmt::KeyId::server));
        Dequeue const dequeue = [this, requestId](orv::qmt::MessageOut const& message,
                                                  orv::qmt::RateLimiter::DequeueReason::type reason) {
            prv_onRequestDequeued(message, reason, requestId);
        };
        result = prv_send(out, type, dequeue, true, force);
        if (result == SendResult::Sent || result == SendResult::Queued) {
            m_serverRequests[requestId] =
                ServerRequest{requestId, id, type, result == SendResult::Sent ? m_clock.seconds() : 0u};
            return result;
        }
    }
    ORV_LOG(5) << st_className << ": Could not send " << orvImTypeName(type) << " result=" << result
               << "; will retry later";
    return result;
}

void QmtVazozizur::prv_onRequestDequeued(orv::qmt::MessageOut const&, orv::qmt::RateLimiter::DequeueReason::type reason,
                                         std::int32_t requestId) {
    auto const found = m_serverRequests.find(requestId);
    if (found == m_serverRequests.end()) return;
    if (reason == orv::qmt::RateLimiter::DequeueReason::Sent) {
        found->second.sentTime = m_clock.seconds();
        return;
    }
    prv_clearContactListRequestId(found->second);
    m_serverRequests.erase(found);
}

void QmtVazozizur::prv_setContactListRequestId(std::int64_t rowId, std::int32_t requestId) {
    data::ContactListRequest::setRequestId(m_db, rowId, requestId);
}

void QmtVazozizur::prv_clearContactListRequestId(ServerRequest const& request) {
    if (request.type == st_contactListUpdate || request.type == st_contactListUpdateRequest) {
        data::ContactListRequest::clearRequestId(m_db, request.requestId);
    }
}

void QmtVazozizur::prv_removeRequest(std::int32_t requestId) { m_serverRequests.erase(requestId); }

void QmtVazozizur::prv_clearKeyNegoRequest() {
    m_keyNegoRequestTime = 0;
    m_keyNegoRequestId = 0;
    m_keyNegoKey.clear();
}

void QmtVazozizur::clearOutstandingRequests(bool force) {
    std::uint32_t const now = m_clock.seconds();
    auto const retryDelay =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(m_config.retryDelay).count());
    for (auto it = m_serverRequests.begin(); it != m_serverRequests.end();) {
        ServerRequest& request = it->second;
        if (request.sentTime == 0) {
            ++it;
            continue;
        }
        if (request.sentTime > now) {
            ORV_LOG(4) << st_className << ": Outstanding " << orvImTypeName(request.type)
                       << " request will not be cleared. The last request timestamp is in the future; resetting "
                          "timestamp to now";
            request.sentTime = now;
            return;
        }
        std::uint32_t const age = now - request.sentTime;
        if (!force && age < retryDelay) {
            ++it;
            continue;
        }
        prv_clearContactListRequestId(request);
        ORV_LOG(5) << st_className << ": Cleared " << orvImTypeName(request.type) << " that was sent " << age
                   << " sec ago, so it can be retried";
        it = m_serverRequests.erase(it);
    }
    if (m_serverRequests.empty()) {
        auto const first = data::ContactListRequest::loadFirst(m_db);
        if (first && first->requestId) {
            ORV_LOG(4) << st_className << ": Found outstanding " << *first << "; clearing requestId";
            data::ContactListRequest::clearRequestId(m_db, *first->requestId);
        }
    }
    if (m_keyNegoRequestTime == 0) return;
    if (m_keyNegoRequestTime > now) {
        ORV_LOG(4) << st_className
                   << ": Outstanding KeyNego request will not be cleared. The last request timestamp is in the "
                      "future; resetting timestamp to now";
        m_keyNegoRequestTime = now;
        return;
    }
    std::uint32_t const age = now - m_keyNegoRequestTime;
    if (!force && age < retryDelay) return;
    prv_clearKeyNegoRequest();
    ORV_LOG(5) << st_className << ": Cleared KeyNego request that was sent " << age << " sec ago, so it can be retried";
}

void QmtVazozizur::receiveOrvImDeliveryInfo(orv::qmt::DeliveryInfo const& info) {
    ORV_LOG(6) << st_className << ": Received " << info;
    m_conversationManager.receiveDeliveryInfo(info);
    m_fileTransferManager.receiveDeliveryInfo(info);
    if (info.type == orv::qmt::DeliveryInfo::Delivered) {
        updateServiceEnabled(orv::qmt::DeliveryInfo::GeneralFailure, std::string("ORV_IM"), &info, true);
        return;
    }
    if (info.type != orv::qmt::DeliveryInfo::Error) return;

    auto found = m_serverRequests.end();
    for (auto it = m_serverRequests.begin(); it != m_serverRequests.end(); ++it) {
        if (it->second.qmtId == info.messageId) found = it;
    }
    updateServiceEnabled(info.code, std::string("ORV_IM"), &info, true);
    if (m_profile.isDisabled) {
        if (found != m_serverRequests.end()) m_serverRequests.erase(found);
        return;
    }
    if (found == m_serverRequests.end()) return;
    ServerRequest const request = found->second;
    if (info.code == orv::qmt::DeliveryInfo::QmtTimeout) {
        std::uint32_t const now = m_clock.seconds();
        auto const reconnectDelay = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::seconds>(m_config.reconnectDelay).count());
        // A clock that went back behind the last reset counts as a recent reset.
        if (now < m_lastReconnect || reconnectDelay >= now - m_lastReconnect) {
            ORV_LOG(4) << st_className << ": Ignoring " << info << " for " << request
                       << " because we reconnected less than " << reconnectDelay << " sec ago";
        } else if (m_profile.resetServerInfo()) {
            ORV_LOG(4) << st_className << ": Reset PAV Server info for " << info << " of " << request
                       << "; attempting to connect to a new PAV Server";
            clearOutstandingRequests(true);
            checkSetupState();
            m_lastReconnect = now;
            return;
        } else {
            ORV_LOG(2) << st_className << ": Unable to reset PAV Server info in response to " << info << " for "
                       << request;
        }
    }
    m_serverRequests.erase(request.requestId);
    // The setup failure report of the UI request service takes TemporaryServerError from here once
    // it is there; it ignores errors after a successful setup.
}

void QmtVazozizur::orvImReportsLost() {
    ORV_LOG(5) << st_className << ": The ORV_IM socket opened again; what it sent before will not be reported";
    m_conversationManager.resendUnreported();
    // The requests still waiting lost their answers too: they are forgotten and the next of each
    // goes again, as after a server reset.
    if (m_serverRequests.empty() && m_keyNegoRequestTime == 0) return;
    ORV_LOG(4) << st_className << ": Sending again the requests whose answers went with the transport";
    clearOutstandingRequests(true);
    if (!m_profile.isDisabled) updateSetupState();
}

void QmtVazozizur::receiveKeyNegoDeliveryInfo(orv::qmt::DeliveryInfo const& info) {
    ORV_LOG(6) << st_className << ": Received " << info;
    if (info.type == orv::qmt::DeliveryInfo::Delivered) {
        updateServiceEnabled(orv::qmt::DeliveryInfo::GeneralFailure, std::string("KEYNEGO"), &info, true);
        return;
    }
    if (info.type != orv::qmt::DeliveryInfo::Error) return;
    updateServiceEnabled(info.code, std::string("KEYNEGO"), &info, true);
    if (m_profile.isDisabled) {
        m_keyNegoRequestId = 0;
        return;
    }
    if (m_keyNegoRequestId == 0) return;
    if (m_keyNegoRequestId == info.messageId) {
        ORV_LOG(4) << st_className << ": Received " << info << " for KeyNego";
        prv_reportSetupError(SetupError::PermanentServerError);
    } else {
        ORV_LOG(7) << st_className << ": Received " << info << " with unrecognized messageId=" << info.messageId
                   << "; ignoring";
    }
}

void QmtVazozizur::receiveCmimeDeliveryInfo(orv::qmt::DeliveryInfo const& info) {
    ORV_LOG(6) << st_className << ": Received " << info;
    if (info.type == orv::qmt::DeliveryInfo::Acked) return;
    updateServiceEnabled(
        info.type == orv::qmt::DeliveryInfo::Error ? info.code : orv::qmt::DeliveryInfo::GeneralFailure,
        std::string("CMIME"), &info, true);
}

void QmtVazozizur::updateServiceEnabled(orv::qmt::DeliveryInfo::Code code,
                                        boost::optional<std::string> const& contentType,
                                        orv::qmt::DeliveryInfo const* info, bool mayEnable) {
    bool const disables = code == orv::qmt::DeliveryInfo::MfhServiceBlocked || code == orv::qmt::DeliveryInfo::Disabled;
    if (disables == m_profile.isDisabled) return;
    // Only a delivery, or an answer to the probe, shows the service is back: another error
    // proves nothing about it.
    if (!disables && (!mayEnable || !info ||
                      (info->type == orv::qmt::DeliveryInfo::Error && info->messageId != m_lastServiceProbeId))) {
        return;
    }
    std::ostringstream text;
    text << " PAV Service after receiving";
    if (contentType) text << " " << *contentType;
    text << " error=" << code;
    if (info) text << " info=" << *info;
    ORV_LOG(4) << st_className << ": " << (disables ? "Disabling" : "Enabling") << text.str();
    data::Profile::Update update;
    update.isDisabled = disables;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << st_className << ": Failed to " << (disables ? "disable" : "enable") << text.str();
        return;
    }
    sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, data::Profile::GlobalSetupState(m_profile),
                    protocol::SendArgs());
    m_platformReceiver.disabledChanged(disables);
    if (!disables) {
        clearOutstandingRequests(false);
        checkSetupState();
    }
}

void QmtVazozizur::checkServiceStillDisabled() {
    std::uint32_t const now = m_clock.seconds();
    if (m_lastServiceCheck > now) {
        ORV_LOG(4) << st_className
                   << ": Ignoring request to check if PAV Service is still disabled. The last request timestamp is "
                      "in the future; resetting timestamp to now";
        m_lastServiceCheck = now;
        return;
    }
    if (m_lastServiceCheck != 0 && now - m_lastServiceCheck < m_serviceCheckInterval) {
        ORV_LOG(6) << st_className
                   << ": Outstanding request to check if PAV Service is still disabled; a new message will not be "
                      "sent.";
        return;
    }
    orv::qmt::Endpoint const endpoint(m_profile.guid, "");
    ORV_LOG(4) << st_className << ": Checking if PAV Service is still disabled; sending empty KeyNego Nego to "
               << endpoint;
    std::uint32_t const id = prv_nextId();
    // The probe's answer is its delivery report, which the transport sends only when asked.
    orv::qmt::MessageOut const out(endpoint, id, "", 0, true, boost::none);
    orv::qmt::SendResult::type const status = prv_sendKeyNego(out);
    if (status == orv::qmt::SendResult::Ok) {
        m_lastServiceCheck = now;
        m_lastServiceProbeId = id;
    } else {
        ORV_LOG(2) << st_className << ": Unable to send empty KeyNego Nego: " << status;
    }
}

}  // namespace pav::core
