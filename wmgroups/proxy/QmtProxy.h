// Base of the proxy endpoint: what the link to the messaging core calls, and what the request
// senders call to get a message out.
#ifndef TUQ_PROXY_QMTPROXY_H
#define TUQ_PROXY_QMTPROXY_H

#include "protocol/qmt/DeliveryInfo.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::proxy {

class Connection;

class QmtProxy {
public:
    explicit QmtProxy(Connection& connection) : m_connection(connection) {}
    virtual ~QmtProxy() = default;
    QmtProxy(QmtProxy const&) = delete;
    QmtProxy& operator=(QmtProxy const&) = delete;

    virtual void pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                          std::string const& payload) = 0;
    virtual void pro_handleOutboundMessageResponse(std::uint64_t, std::string const&) {}
    virtual void pro_connectionReady() {}
    virtual bool sendMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                             std::string const& payload, std::string const& subtype, bool noDeliveryConfirmation,
                             boost::optional<std::string> const& groupServerId, boost::optional<std::uint64_t> expiry,
                             boost::optional<std::string> const& foreignKeyData);
    virtual void requestDone(std::string const&, boost::optional<std::string> const&) {}
    virtual std::uint32_t nextMessageId() { return m_counter++; }

    bool sendQmtError(orv::qmt::DeliveryInfo::Code code);

protected:
    Connection& m_connection;
    std::uint32_t m_counter = 1;
};

}  // namespace tuq::proxy

#endif
