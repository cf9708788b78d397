#include "wmgroups/proxy/MessageReceiver.h"

#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/cmime/exceptions.h"
#include "wmgroups/cmime/message.h"
#include "wmgroups/proxy/ProxyCallbacks.h"
#include "wmgroups/proxy/QmtProxy.h"
#include "wmgroups/utils/pin.h"

#include <memory>

namespace tuq::proxy {

namespace {

char const st_tag[] = "TUQ::proxy::MessageReceiver";

template <class Message>
std::unique_ptr<Message> decode(std::string const& payload) {
    char const* position = payload.data();
    return std::make_unique<Message>(position, payload.data() + payload.size());
}

// Runs the handler's body; a message that does not decode is logged with its payload.
template <class Body>
void guarded(char const* handler, char const* separator, std::string const& payload, Body const& body) {
    try {
        body();
    } catch (orv::orv_im::invalid_message const& e) {
        // The payload may hold an access token: its size stands in for it.
        ORV_LOG(2) << st_tag << "::" << handler << separator << "Invalid message exception: " << e.what() << " - "
                   << payload.size() << " bytes";
    }
}

}  // namespace

void MessageReceiver::prv_requestDone(std::string const& requestType,
                                      boost::optional<std::string> const& foreignKeyData) {
    ORV_LOG(5) << st_tag << "::prv_requestDone requestType=" << requestType;
    m_proxy.requestDone(requestType, foreignKeyData);
}

void MessageReceiver::handleCmimeMessage(std::string const& from, std::string const& payload) {
    ORV_LOG(5) << st_tag << "::handleCmimeMessage received CMIME invitation from " << from;
    try {
        std::string plainText;
        std::vector<std::uint8_t> invitation;
        if (tuq::cmime::parseMessageFromPager(payload, plainText, invitation)) {
            m_callbacks.onCmimeInvitation(invitation, true);
        } else {
            ORV_LOG(2) << st_tag << "::handleCmimeMessage Failed to parsed CMIME message";
        }
    } catch (tuq::cmime::invalid_message const&) {
        ORV_LOG(2) << st_tag << "::handleCmimeMessage Invalid CMIME message";
    }
}

void MessageReceiver::handleSharedGroupMembershipResponse(std::string const& payload) {
    guarded("handleSharedGroupMembershipResponse", ": ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupMembershipResponse>(payload);
        std::int32_t const resultCode = message->resultCode() ? static_cast<std::int32_t>(*message->resultCode()) : -1;
        ORV_LOG(5) << st_tag << "::handleSharedGroupMembershipResponse: ResultCode=" << resultCode;
        prv_requestDone("MEMBERSHIP", boost::none);
        m_callbacks.onSharedGroupMembershipResponse(resultCode, message->groups());
    });
}

void MessageReceiver::handleSharedGroupPinUpdateRequest(std::string const& payload) {
    guarded("handleSharedGroupPinUpdateRequest", ": ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupPinUpdateRequest>(payload);
        orv::pin::Pin const newPin = utils::pin::fromString(message->encryptedNewDevicePIN());
        ORV_LOG(5) << st_tag << "::handleSharedGroupPinUpdateRequest: TransactionId=" << message->transactionId();
        m_callbacks.onSharedGroupPinUpdateRequest(message->expiryTime(), message->groupId(), newPin,
                                                  message->memberRegistrationId(), message->transactionId());
    });
}

void MessageReceiver::handleSharedGroupRecoveryResponse(std::string const& payload) {
    guarded("handleSharedGroupRecoveryResponse", ": ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupRecoveryResponse>(payload);
        ORV_LOG(5) << st_tag << "::handleSharedGroupRecoveryResponse: ResultCode=" << message->resultCode()
                   << "RequestId=" << (message->requestId() ? 1 : 0);
        prv_requestDone("RECOVERY", boost::none);
        m_callbacks.onSharedGroupRecoveryResponse(
            message->resultCode(), message->invitation().value_or(""),
            message->requestId() ? boost::optional<std::uint32_t>(std::uint32_t(*message->requestId())) : boost::none,
            *message->group());
    });
}

void MessageReceiver::handleSharedGroupRecoveryPeerHandshake(std::string const& from, std::string const& payload) {
    guarded("handleSharedGroupRecoveryPeerHandshake", ": ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupRecoveryPeerHandshake>(payload);
        ORV_LOG(5) << st_tag << "::handleSharedGroupRecoveryPeerHandshake: fromPin=" << from;
        orv::pin::Pin const pin = utils::pin::fromString(from);
        std::uint64_t const registrationId = message->registrationID().value_or(0);
        switch (message->action()) {
        case 1: m_callbacks.onPeerHandshakeJoin(pin, message->groupName(), registrationId); break;
        case 2:
        case 3:
            prv_requestDone("HANDSHAKE", message->groupName());
            m_callbacks.onPeerHandshakeReply(pin, message->action() == 2, message->groupName(), registrationId);
            break;
        default:
            ORV_LOG(2) << st_tag
                       << "::handleSharedGroupRecoveryPeerHandshake: Invalid action code: " << message->action();
            break;
        }
    });
}

void MessageReceiver::handleSharedGroupUpdateResponse(std::string const& payload) {
    guarded("handleSharedGroupUpdateResponse", " ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupUpdateResponse>(payload);
        ORV_LOG(5) << st_tag << "::handleSharedGroupUpdateResponse RequestId=" << (message->requestId() ? 1 : 0);
        // Without a request id no stored backup request is matched. Ids are matched as the unsigned
        // decimal the sender stored.
        prv_requestDone("BACKUP", message->requestId() ? std::to_string(*message->requestId()) : std::string());
        m_callbacks.onSharedGroupUpdateResponse(*message);
    });
}

void MessageReceiver::handleSharedGroupAccessResponse(std::string const& payload) {
    guarded("handleSharedGroupAccessResponse", " ", payload, [&] {
        auto message = decode<orv::orv_im::SharedGroupAccessResponse>(payload);
        std::uint32_t const requestId = message->requestId();
        prv_requestDone("ACCESS", std::to_string(requestId));
        ORV_LOG(5) << st_tag << "::handleSharedGroupAccessResponse RequestId=" << requestId
                   << " CloudURL=" << message->cloudURL().value_or("")
                   << " HttpCode=" << message->httpCode().value_or(0);
        // The token itself never enters the log.
        ORV_LOG(6) << st_tag << "::handleSharedGroupAccessResponse AuthHeader="
                   << (message->authHeader() ? "<present>" : "<absent>");
        m_callbacks.onSharedGroupAccessResponse(message->resultCode(), requestId, message->authHeader().value_or(""),
                                                message->cloudURL().value_or(""), message->httpCode().value_or(0));
    });
}

}  // namespace tuq::proxy
