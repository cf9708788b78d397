#include "wmgroups/proxy/MessageSender.h"

#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupHandshakeAction.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupUpdateAction.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/proxy/QmtProxy.h"
#include "wmgroups/qmt/MessageType.h"

#include <sstream>

namespace tuq::proxy {

namespace {

char const st_tag[] = "TUQ::proxy::MessageSender";
std::string const st_orvIm = "ORV_IM";
namespace Subtype = qmt::MessageType::Subtype;

bool keyMissing(char const* operation, std::string const& key) {
    if (!key.empty()) return false;
    ORV_LOG(2) << st_tag << "::" << operation << ": invalid registration key - failure";
    return true;
}

// Builds and sends; a message the classes refuse is logged and gives false.
template <class Body>
bool guarded(char const* operation, Body const& body) {
    try {
        return body();
    } catch (orv::orv_im::invalid_message const& e) {
        ORV_LOG(2) << st_tag << "::" << operation << ":"
                   << " Error - Invalid message passed: " << e.what();
        return false;
    }
}

template <class Enum>
std::string named(std::uint32_t value) {
    std::ostringstream out;
    out << static_cast<typename Enum::type>(value);
    return out.str();
}

}  // namespace

bool MessageSender::sendQmtError(orv::qmt::DeliveryInfo::Code code) {
    ORV_LOG(5) << st_tag << "::sendQmtError " << code;
    return m_proxy.sendQmtError(code);
}

bool MessageSender::sendSharedGroupMembershipRequest(std::uint64_t registrationId,
                                                     std::string const& encryptedRegistrationKey) {
    char const operation[] = "sendSharedGroupMembershipRequest";
    if (keyMissing(operation, encryptedRegistrationKey)) return false;
    return guarded(operation, [&] {
        std::uint32_t const id = m_proxy.nextMessageId();
        orv::orv_im::SharedGroupMembershipRequest message(registrationId, encryptedRegistrationKey, id);
        std::string payload;
        message.serialize(payload);
        ORV_LOG(5) << st_tag << "::" << operation << ":"
                   << " RegId=" << registrationId << " RequestId=" << id;
        return m_proxy.sendMessage(id, st_orvIm, boost::none, payload, Subtype::MEMBERSHIP_REQUEST, false, boost::none,
                                   boost::none, std::to_string(id));
    });
}

bool MessageSender::sendSharedGroupUpdateRequest(std::uint64_t registrationId,
                                                 std::string const& encryptedRegistrationKey, std::uint32_t action,
                                                 std::unique_ptr<orv::orv_im::SharedGroup> group) {
    char const operation[] = "sendSharedGroupUpdateRequest";
    if (keyMissing(operation, encryptedRegistrationKey)) return false;
    return guarded(operation, [&] {
        std::uint32_t const id = m_proxy.nextMessageId();
        std::string const groupId = group ? group->groupId() : std::string();
        std::size_t const members = group ? group->groupMembership().size() : 0;
        std::string const name = group ? group->displayName().value_or("") : std::string();
        orv::orv_im::SharedGroupUpdateRequest message(registrationId, encryptedRegistrationKey, action,
                                                      std::move(group), id);
        std::string payload;
        message.serialize(payload);
        ORV_LOG(5) << st_tag << "::" << operation << ":"
                   << " Action=" << named<orv::orv_im::SharedGroupUpdateAction>(action) << " ServerGroupId=" << groupId
                   << " MemberSize=" << members << " GroupName=" << name << " RegId=" << registrationId
                   << " RequestId=" << id;
        return m_proxy.sendMessage(id, st_orvIm, boost::none, payload, Subtype::BACKUP_REQUEST, false, groupId,
                                   boost::none, std::to_string(id));
    });
}

bool MessageSender::sendSharedGroupAccessRequest(std::uint64_t registrationId,
                                                 std::string const& encryptedRegistrationKey,
                                                 std::string const& groupId, std::uint32_t mcc,
                                                 std::uint32_t requestId) {
    char const operation[] = "sendSharedGroupAccessRequest";
    if (keyMissing(operation, encryptedRegistrationKey)) return false;
    return guarded(operation, [&] {
        orv::orv_im::SharedGroupAccessRequest message(registrationId, encryptedRegistrationKey, groupId, mcc,
                                                      requestId);
        std::string payload;
        message.serialize(payload);
        ORV_LOG(5) << st_tag << "::" << operation << ":"
                   << " RegId=" << registrationId << " GroupId=" << groupId << " MCC=" << mcc
                   << " RequestId=" << requestId;
        std::uint32_t const id = m_proxy.nextMessageId();
        return m_proxy.sendMessage(id, st_orvIm, boost::none, payload, Subtype::ACCESS_REQUEST, false, groupId,
                                   boost::none, std::to_string(requestId));
    });
}

bool MessageSender::sendSharedGroupRecoveryRequest(std::uint64_t registrationId,
                                                   std::string const& encryptedRegistrationKey, Groups groups) {
    char const operation[] = "sendSharedGroupRecoveryRequest";
    if (keyMissing(operation, encryptedRegistrationKey)) return false;
    return guarded(operation, [&] {
        std::uint32_t const id = m_proxy.nextMessageId();
        std::size_t const count = groups.size();
        orv::orv_im::SharedGroupRecoveryRequest message(registrationId, encryptedRegistrationKey, std::move(groups),
                                                        id);
        std::string payload;
        message.serialize(payload);
        // The registration key stays out of the log.
        ORV_LOG(5) << st_tag << " (RECOVERY Step 3b) " << operation << ":"
                   << " RegId=" << registrationId << " GroupCount=" << count << " RequestId=" << id;
        return m_proxy.sendMessage(id, st_orvIm, boost::none, payload, Subtype::RECOVERY_REQUEST, false, boost::none,
                                   boost::none, std::to_string(id));
    });
}

bool MessageSender::sendSharedGroupPinUpdateResponse(std::uint32_t transactionId, std::uint32_t resultCode,
                                                     std::string const& groupId, std::uint64_t memberRegistrationId,
                                                     std::uint64_t registrationId,
                                                     std::string const& encryptedRegistrationKey,
                                                     std::string const& invitation) {
    char const operation[] = "sendSharedGroupPinUpdateResponse";
    if (keyMissing(operation, encryptedRegistrationKey)) return false;
    return guarded(operation, [&] {
        orv::orv_im::SharedGroupPinUpdateResponse message(transactionId, resultCode, groupId, memberRegistrationId,
                                                          registrationId, encryptedRegistrationKey, invitation);
        std::string payload;
        message.serialize(payload);
        ORV_LOG(5) << st_tag << "(RECOVERY Step 5b) " << operation << ":"
                   << " TransactionID=" << transactionId
                   << " ResultCode=" << (resultCode == 0 ? "UpdateOK" : "UpdateFailed") << " groupId=" << groupId
                   << " MemberRegID=" << memberRegistrationId << " RegId="
                   << registrationId
                   // The invitation carries the secret of the key exchange: only its size is logged.
                   << " Invitation=<" << invitation.size() << " bytes>";
        std::uint32_t const id = m_proxy.nextMessageId();
        return m_proxy.sendMessage(id, st_orvIm, boost::none, payload, Subtype::PIN_UPDATE_RESPONSE, true, boost::none,
                                   boost::none, boost::none);
    });
}

bool MessageSender::sendSharedGroupRecoveryPeerHandshake(std::string const& toPin, bool noDeliveryConfirmation,
                                                         std::uint32_t action, std::string const& groupName,
                                                         boost::optional<std::uint64_t> registrationId) {
    char const operation[] = "sendSharedGroupRecoveryPeerHandshake";
    return guarded(operation, [&] {
        orv::orv_im::SharedGroupRecoveryPeerHandshake message(
            action, groupName,
            registrationId ? boost::optional<std::int64_t>(static_cast<std::int64_t>(*registrationId)) : boost::none);
        std::string payload;
        message.serialize(payload);
        ORV_LOG(5) << st_tag << "::" << operation << ": sending to pin=" << toPin
                   << " Action=" << named<orv::orv_im::SharedGroupHandshakeAction>(action) << " GroupName=" << groupName
                   << " RegId=" << registrationId.value_or(~std::uint64_t(0));
        std::uint32_t const id = m_proxy.nextMessageId();
        utils::PinSet pins;
        pins.add(toPin);
        return m_proxy.sendMessage(id, st_orvIm, pins, payload, Subtype::PEER_HANDSHAKE_REQUEST, noDeliveryConfirmation,
                                   boost::none, boost::none, groupName);
    });
}

bool MessageSender::sendCmimeInvitation(utils::PinSet const& destinations, std::string const& payload,
                                        boost::optional<std::uint64_t> expiry) {
    ORV_LOG(5) << st_tag << "::sendCmimeInvitation";
    if (destinations.empty()) {
        ORV_LOG(2) << st_tag << "::sendCmimeInvitation: no destination";
        return false;
    }
    bool all = true;
    for (auto const& pin : destinations) {
        std::uint32_t const id = m_proxy.nextMessageId();
        if (!m_proxy.sendMessage(id, "CMIME", utils::PinSet{pin}, payload, Subtype::CMIME_INVITATION, true, boost::none,
                                 expiry, boost::none))
            all = false;
    }
    return all;
}

}  // namespace tuq::proxy
