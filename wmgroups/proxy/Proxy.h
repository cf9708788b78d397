// The proxy endpoint's inbound side: sorts what the messaging core passes on by content id and
// message type and hands it to the message receiver.
#ifndef TUQ_PROXY_PROXY_H
#define TUQ_PROXY_PROXY_H

#include "wmgroups/proxy/MessageReceiver.h"
#include "wmgroups/proxy/QmtProxy.h"

#include <cstdint>
#include <string>

namespace tuq::proxy {

class ProxyCallbacks;

class Proxy : public QmtProxy {
public:
    Proxy(Connection& connection, ProxyCallbacks& callbacks);

    void pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                  std::string const& payload) override;

protected:
    MessageReceiver m_receiver;

private:
    // One relayed message to its receiver, when it came from the origin its row names.
    void prv_dispatch(std::uint32_t type, std::string const& name, std::string const& addr, std::string const& qual,
                      std::string const& payload);
};

}  // namespace tuq::proxy

#endif
