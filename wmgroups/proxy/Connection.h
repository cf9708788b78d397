// The transport under the proxy endpoint: the link to the messaging core.
#ifndef TUQ_PROXY_CONNECTION_H
#define TUQ_PROXY_CONNECTION_H

#include "protocol/qmt/DeliveryInfo.h"
#include "wmgroups/utils/PinSet.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::proxy {

class Connection {
public:
    // True when every frame was written; tuq::utils::qmtproxy_error before the core's Hello.
    virtual bool sendOutboundMessage(std::uint32_t id, std::string const& cid,
                                     boost::optional<utils::PinSet> const& pins, std::string const& payload) = 0;
    virtual bool sendQmtError(orv::qmt::DeliveryInfo::Code code) = 0;

protected:
    ~Connection() = default;
};

}  // namespace tuq::proxy

#endif
