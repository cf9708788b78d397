// Types of the proxy messages; the name is also the value of the "msg" attribute.
#ifndef ORV_QMT_PROXY_MESSAGETYPE_H
#define ORV_QMT_PROXY_MESSAGETYPE_H

#include <boost/optional.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::qmt_proxy {

struct MessageType {
    enum type : std::uint32_t {
        Hello = 0,
        OutboundMessage = 1,
        OutboundMessageResponse = 2,
        InboundMessage = 3,
        QmtError = 4
    };
};

// The name, or "*unknown* [code=N]".
std::string toString(MessageType::type type);
boost::optional<MessageType::type> messageTypeFromName(std::string const& name);
std::ostream& operator<<(std::ostream& out, MessageType::type type);

}  // namespace orv::qmt_proxy

#endif
