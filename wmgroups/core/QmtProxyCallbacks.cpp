#include "wmgroups/core/QmtProxyCallbacks.h"

#include "wmgroups/core/PictureTransferManager.h"

#include "runtime/log/SlogHelper.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::QmtProxyCallbacks";

void unhandled(char const* operation) { ORV_LOG(5) << st_tag << "::" << operation << ": no manager takes it yet"; }

}  // namespace

void QmtProxyCallbacks::onCmimeInvitation(Bytes const& invitation, bool notify) {
    if (m_cmimeInvitation)
        m_cmimeInvitation(invitation, notify);
    else
        unhandled("onCmimeInvitation");
}
void QmtProxyCallbacks::onSharedGroupAccessResponse(std::uint32_t resultCode, std::uint32_t requestId,
                                                    std::string const& authHeader, std::string const& cloudURL,
                                                    std::uint32_t httpCode) {
    if (!m_pictureTransfers) return unhandled("onSharedGroupAccessResponse");
    m_pictureTransfers->handleGroupTokenAdded(resultCode, requestId, authHeader, cloudURL, httpCode);
}
}  // namespace tuq::core
