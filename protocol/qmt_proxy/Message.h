// One proxy message: a type, a JSON header and a payload of bytes.
#ifndef ORV_QMT_PROXY_MESSAGE_H
#define ORV_QMT_PROXY_MESSAGE_H

#include "protocol/qmt_proxy/MessageType.h"

#include <iosfwd>
#include <string>

namespace orv::qmt_proxy {

struct Message {
    MessageType::type type = MessageType::Hello;
    std::string header;
    std::string payload;
};

// type + ": " + header + " size=" + payload length
std::ostream& operator<<(std::ostream& out, Message const& message);

}  // namespace orv::qmt_proxy

#endif
