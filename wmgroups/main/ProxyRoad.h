// The groups service's road to the server through the messaging core, built as one piece: the link
// on the private "proxy" object, the persisted endpoint behind it and the request sender on top.
// The endpoint and the link name each other; this piece is the endpoint's transport and forwards
// to the link, which is built after the endpoint.
#ifndef TUQ_MAIN_PROXYROAD_H
#define TUQ_MAIN_PROXYROAD_H

#include "wmgroups/proxy/Connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
class Clock;
}  // namespace orv::io
namespace tuq::database {
class PersistedInterface;
}
namespace tuq::device {
class PpsProxyConnection;
}
namespace tuq::proxy {
class MessageSender;
class PersistedProxyConnection;
class ProxyCallbacks;
}  // namespace tuq::proxy

namespace tuq::main {

class ProxyRoad final : public proxy::Connection {
public:
    struct Settings {
        std::string path;
        std::uint64_t unsentRetryTimeout = 120000;
        std::uint64_t sentRetryTimeout = 900000;
        std::uint32_t maxRetries = 5;
    };

    // The clock times the endpoint's retries.
    ProxyRoad(orv::io::AsyncLoop& loop, Settings const& settings, database::PersistedInterface& store,
              proxy::ProxyCallbacks& callbacks, orv::io::Clock const& clock);
    ~ProxyRoad();
    ProxyRoad(ProxyRoad const&) = delete;
    ProxyRoad& operator=(ProxyRoad const&) = delete;

    bool sendOutboundMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                             std::string const& payload) override;
    bool sendQmtError(orv::qmt::DeliveryInfo::Code code) override;

    void connect();
    proxy::PersistedProxyConnection& endpoint() { return *m_endpoint; }
    proxy::MessageSender& sender() { return *m_sender; }

private:
    std::unique_ptr<proxy::PersistedProxyConnection> m_endpoint;
    std::unique_ptr<device::PpsProxyConnection> m_link;
    std::unique_ptr<proxy::MessageSender> m_sender;
};

}  // namespace tuq::main

#endif
