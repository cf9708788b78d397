// Builds the service's server requests, replies and recovery handshakes, chooses each one's queue
// subtype, destinations and matching key, and hands it to the proxy endpoint.
#ifndef TUQ_PROXY_MESSAGESENDER_H
#define TUQ_PROXY_MESSAGESENDER_H

#include "protocol/orv_im/SharedGroup.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::proxy {

class QmtProxy;

class MessageSender {
public:
    using Groups = std::vector<std::unique_ptr<orv::orv_im::SharedGroup>>;

    explicit MessageSender(QmtProxy& proxy) : m_proxy(proxy) {}

    bool sendQmtError(orv::qmt::DeliveryInfo::Code code);
    bool sendSharedGroupMembershipRequest(std::uint64_t registrationId, std::string const& encryptedRegistrationKey);
    bool sendSharedGroupUpdateRequest(std::uint64_t registrationId, std::string const& encryptedRegistrationKey,
                                      std::uint32_t action, std::unique_ptr<orv::orv_im::SharedGroup> group);
    bool sendSharedGroupAccessRequest(std::uint64_t registrationId, std::string const& encryptedRegistrationKey,
                                      std::string const& groupId, std::uint32_t mcc, std::uint32_t requestId);
    bool sendSharedGroupRecoveryRequest(std::uint64_t registrationId, std::string const& encryptedRegistrationKey,
                                        Groups groups);
    bool sendSharedGroupPinUpdateResponse(std::uint32_t transactionId, std::uint32_t resultCode,
                                          std::string const& groupId, std::uint64_t memberRegistrationId,
                                          std::uint64_t registrationId, std::string const& encryptedRegistrationKey,
                                          std::string const& invitation);
    bool sendSharedGroupRecoveryPeerHandshake(std::string const& toPin, bool noDeliveryConfirmation,
                                              std::uint32_t action, std::string const& groupName,
                                              boost::optional<std::uint64_t> registrationId);
    // One message per invitee: the core takes one destination per outbound message.
    bool sendCmimeInvitation(utils::PinSet const& destinations, std::string const& payload,
                             boost::optional<std::uint64_t> expiry);

private:
    QmtProxy& m_proxy;
};

}  // namespace tuq::proxy

#endif
