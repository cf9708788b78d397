#include "wmgroups/core/QmtProxyCallbacks.h"

#include "wmgroups/core/PictureTransferManager.h"

#include "runtime/log/SlogHelper.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::QmtProxyCallbacks";

void unhandled(char const* operation) { ORV_LOG(5) << st_tag << "::" << operation << ": no manager takes it yet"; }

}  // namespace

void QmtProxyCallbacks::onCmimeInvitation(Bytes const&, bool) { unhandled("onCmimeInvitation"); }
void QmtProxyCallbacks::onSharedGroupAccessResponse(std::uint32_t resultCode, std::uint32_t requestId,
                                                    std::string const& authHeader, std::string const& cloudURL,
                                                    std::uint32_t httpCode) {
    if (!m_pictureTransfers) return unhandled("onSharedGroupAccessResponse");
    m_pictureTransfers->handleGroupTokenAdded(resultCode, requestId, authHeader, cloudURL, httpCode);
}
void QmtProxyCallbacks::onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const&) {
    unhandled("onSharedGroupUpdateResponse");
}
void QmtProxyCallbacks::onSharedGroupMembershipResponse(std::int32_t, Groups const&) {
    unhandled("onSharedGroupMembershipResponse");
}
void QmtProxyCallbacks::onSharedGroupPinUpdateRequest(std::uint64_t, std::string const&, orv::pin::Pin const&,
                                                      std::uint64_t, std::uint32_t) {
    unhandled("onSharedGroupPinUpdateRequest");
}
void QmtProxyCallbacks::onSharedGroupRecoveryResponse(std::uint32_t, std::string const&, boost::optional<std::uint32_t>,
                                                      orv::orv_im::SharedGroup const&) {
    unhandled("onSharedGroupRecoveryResponse");
}
void QmtProxyCallbacks::onPeerHandshakeJoin(orv::pin::Pin const&, std::string const&, std::uint64_t) {
    unhandled("onPeerHandshakeJoin");
}
void QmtProxyCallbacks::onPeerHandshakeReply(orv::pin::Pin const&, bool, std::string const&, std::uint64_t) {
    unhandled("onPeerHandshakeReply");
}

}  // namespace tuq::core
