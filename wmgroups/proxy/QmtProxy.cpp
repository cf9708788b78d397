#include "wmgroups/proxy/QmtProxy.h"

#include "wmgroups/proxy/Connection.h"

namespace tuq::proxy {

bool QmtProxy::sendMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                           std::string const& payload, std::string const&, bool, boost::optional<std::string> const&,
                           boost::optional<std::uint64_t>, boost::optional<std::string> const&) {
    return m_connection.sendOutboundMessage(id, cid, pins, payload);
}

bool QmtProxy::sendQmtError(orv::qmt::DeliveryInfo::Code code) { return m_connection.sendQmtError(code); }

}  // namespace tuq::proxy
