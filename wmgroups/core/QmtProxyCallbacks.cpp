#include "wmgroups/core/QmtProxyCallbacks.h"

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
void QmtProxyCallbacks::onSharedGroupAccessResponse(std::uint32_t, std::uint32_t, std::string const&,
                                                    std::string const&, std::uint32_t) {
    unhandled("onSharedGroupAccessResponse");
}
}  // namespace tuq::core
