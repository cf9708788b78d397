#include "protocol/qmt_proxy/Message.h"

#include <ostream>

namespace orv::qmt_proxy {

std::ostream& operator<<(std::ostream& out, Message const& message) {
    return out << message.type << ": " << message.header << " size=" << message.payload.size();
}

}  // namespace orv::qmt_proxy
