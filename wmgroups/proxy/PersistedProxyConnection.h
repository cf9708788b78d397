// The service's end of the road through the messaging core: every server request is stored in the
// "proxy" queue of UnsentMessages before it goes to the link, and is deleted once answered.
#ifndef TUQ_PROXY_PERSISTEDPROXYCONNECTION_H
#define TUQ_PROXY_PERSISTEDPROXYCONNECTION_H

#include "wmgroups/database/PersistedConnection.h"
#include "wmgroups/proxy/Proxy.h"

namespace tuq::proxy {

class PersistedProxyConnection : public Proxy, public database::PersistedConnection {
public:
    PersistedProxyConnection(Connection& connection, ProxyCallbacks& callbacks, database::PersistedInterface& store,
                             std::uint64_t unsentRetryTimeout, std::uint64_t sentRetryTimeout, std::uint32_t maxRetries,
                             orv::io::Clock clock);

    void pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                  std::string const& payload) override;
    void pro_handleOutboundMessageResponse(std::uint64_t id, std::string const& status) override;
    void pro_connectionReady() override;
    bool sendMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                     std::string const& payload, std::string const& subtype, bool noDeliveryConfirmation,
                     boost::optional<std::string> const& groupServerId, boost::optional<std::uint64_t> expiry,
                     boost::optional<std::string> const& foreignKeyData) override;
    void requestDone(std::string const& subtype, boost::optional<std::string> const& foreignKeyData) override;
    std::uint32_t nextMessageId() override { return PersistedConnection::nextMessageId(); }
    void resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                       boost::optional<std::string> const& subtype) override;

private:
    // oldId names the row this one replaces (0 for a new message).
    bool prv_send(std::string const& cid, boost::optional<utils::PinSet> const& pins, std::string const& payload,
                  std::string const& subtype, bool noDeliveryConfirmation,
                  boost::optional<std::string> const& groupServerId, boost::optional<std::uint64_t> expiry,
                  boost::optional<std::string> const& foreignKeyData, std::uint32_t sendRetryCounter,
                  std::uint32_t oldId);
    void prv_retry(bool forced, boost::optional<orv::pin::Pin> const& pin, boost::optional<std::string> const& subtype);

    // A connection to the core was ready before this one.
    bool m_readyBefore = false;
};

}  // namespace tuq::proxy

#endif
