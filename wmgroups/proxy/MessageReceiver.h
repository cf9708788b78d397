// Reads the server's answers and the peers' handshakes that the proxy endpoint dispatches, closes
// the stored request each one answers and calls the service's managers.
#ifndef TUQ_PROXY_MESSAGERECEIVER_H
#define TUQ_PROXY_MESSAGERECEIVER_H

#include <boost/optional/optional.hpp>

#include <string>

namespace tuq::proxy {

class QmtProxy;
class ProxyCallbacks;

class MessageReceiver {
public:
    MessageReceiver(QmtProxy& proxy, ProxyCallbacks& callbacks) : m_proxy(proxy), m_callbacks(callbacks) {}

    void handleCmimeMessage(std::string const& from, std::string const& payload);
    void handleSharedGroupAccessResponse(std::string const& payload);
    void handleSharedGroupUpdateResponse(std::string const& payload);
    void handleSharedGroupRecoveryResponse(std::string const& payload);
    void handleSharedGroupPinUpdateRequest(std::string const& payload);
    void handleSharedGroupMembershipResponse(std::string const& payload);
    void handleSharedGroupRecoveryPeerHandshake(std::string const& from, std::string const& payload);

private:
    void prv_requestDone(std::string const& requestType, boost::optional<std::string> const& foreignKeyData);

    QmtProxy& m_proxy;
    ProxyCallbacks& m_callbacks;
};

}  // namespace tuq::proxy

#endif
