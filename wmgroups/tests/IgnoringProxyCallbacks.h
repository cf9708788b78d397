// Proxy callbacks that take every server message and do nothing; tests override what they watch.
#ifndef TUQ_TESTS_IGNORINGPROXYCALLBACKS_H
#define TUQ_TESTS_IGNORINGPROXYCALLBACKS_H

#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "wmgroups/proxy/ProxyCallbacks.h"

namespace tuq::test {

class IgnoringProxyCallbacks : public proxy::ProxyCallbacks {
public:
    void onCmimeInvitation(Bytes const&, bool) override {}
    void onSharedGroupAccessResponse(std::uint32_t, std::uint32_t, std::string const&, std::string const&,
                                     std::uint32_t) override {}
    void onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const&) override {}
    void onSharedGroupMembershipResponse(std::int32_t, Groups const&) override {}
    void onSharedGroupPinUpdateRequest(std::uint64_t, std::string const&, orv::pin::Pin const&, std::uint64_t,
                                       std::uint32_t) override {}
    void onSharedGroupRecoveryResponse(std::uint32_t, std::string const&, boost::optional<std::uint32_t>,
                                       orv::orv_im::SharedGroup const&) override {}
    void onPeerHandshakeJoin(orv::pin::Pin const&, std::string const&, std::uint64_t) override {}
    void onPeerHandshakeReply(orv::pin::Pin const&, bool, std::string const&, std::uint64_t) override {}
};

}  // namespace tuq::test

#endif
