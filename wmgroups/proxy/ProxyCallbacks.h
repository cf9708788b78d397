// What the server's answers and the peers' handshakes reach in the service's managers.
#ifndef TUQ_PROXY_PROXYCALLBACKS_H
#define TUQ_PROXY_PROXYCALLBACKS_H

#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::proxy {

class ProxyCallbacks {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Groups = std::vector<std::unique_ptr<orv::orv_im::SharedGroup>>;

    virtual void onCmimeInvitation(Bytes const& invitation, bool notify) = 0;
    virtual void onSharedGroupAccessResponse(std::uint32_t resultCode, std::uint32_t requestId,
                                             std::string const& authHeader, std::string const& cloudURL,
                                             std::uint32_t httpCode) = 0;
    virtual void onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response) = 0;
    virtual void onSharedGroupMembershipResponse(std::int32_t resultCode, Groups const& groups) = 0;
    virtual void onSharedGroupPinUpdateRequest(std::uint64_t expiryTime, std::string const& groupId,
                                               orv::pin::Pin const& newPin, std::uint64_t memberRegistrationId,
                                               std::uint32_t transactionId) = 0;
    virtual void onSharedGroupRecoveryResponse(std::uint32_t resultCode, std::string const& invitation,
                                               boost::optional<std::uint32_t> requestId,
                                               orv::orv_im::SharedGroup const& group) = 0;
    virtual void onPeerHandshakeJoin(orv::pin::Pin const& from, std::string const& groupName,
                                     std::uint64_t registrationId) = 0;
    virtual void onPeerHandshakeReply(orv::pin::Pin const& from, bool proceed, std::string const& groupName,
                                      std::uint64_t registrationId) = 0;

protected:
    ~ProxyCallbacks() = default;
};

}  // namespace tuq::proxy

#endif
