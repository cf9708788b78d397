// What the proxy road's answers reach in the root component. The backup manager takes the shared-group
// answers and handshakes (QmtProxyCallbacksBackup.cpp); an answer whose manager is not part of the
// service yet is logged and dropped here.
#ifndef TUQ_CORE_QMTPROXYCALLBACKS_H
#define TUQ_CORE_QMTPROXYCALLBACKS_H

#include "wmgroups/proxy/ProxyCallbacks.h"

#include <functional>

namespace tuq::core {

class Core;
class PictureTransferManager;

class QmtProxyCallbacks final : public proxy::ProxyCallbacks {
public:
    explicit QmtProxyCallbacks(Core& core) : m_core(core) {}
    // Compressed-MIME invitations go to the invitation manager.
    std::function<void(Bytes const&, bool)> m_cmimeInvitation;

    void onCmimeInvitation(Bytes const& invitation, bool notify) override;
    void onSharedGroupAccessResponse(std::uint32_t resultCode, std::uint32_t requestId, std::string const& authHeader,
                                     std::string const& cloudURL, std::uint32_t httpCode) override;
    void onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response) override;
    void onSharedGroupMembershipResponse(std::int32_t resultCode, Groups const& groups) override;
    void onSharedGroupPinUpdateRequest(std::uint64_t expiryTime, std::string const& groupId,
                                       orv::pin::Pin const& newPin, std::uint64_t memberRegistrationId,
                                       std::uint32_t transactionId) override;
    void onSharedGroupRecoveryResponse(std::uint32_t resultCode, std::string const& invitation,
                                       boost::optional<std::uint32_t> requestId,
                                       orv::orv_im::SharedGroup const& group) override;
    void onPeerHandshakeJoin(orv::pin::Pin const& from, std::string const& groupName,
                             std::uint64_t registrationId) override;
    void onPeerHandshakeReply(orv::pin::Pin const& from, bool proceed, std::string const& groupName,
                              std::uint64_t registrationId) override;

    // Takes the picture cloud access answers once it is built.
    PictureTransferManager* m_pictureTransfers = nullptr;

private:
    Core& m_core;
};

}  // namespace tuq::core

#endif
