#include "protocol/qmt_proxy/MessageType.h"

#include "runtime/string/Print.h"

#include <ostream>
#include <sstream>

namespace orv::qmt_proxy {

namespace {

char const* const names[] = {"Hello", "OutboundMessage", "OutboundMessageResponse", "InboundMessage", "QmtError"};
constexpr std::uint32_t nameCount = sizeof names / sizeof names[0];

}  // namespace

std::string toString(MessageType::type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

boost::optional<MessageType::type> messageTypeFromName(std::string const& name) {
    for (std::uint32_t i = 0; i < nameCount; ++i)
        if (name == names[i]) return MessageType::type(i);
    return boost::none;
}

std::ostream& operator<<(std::ostream& out, MessageType::type type) {
    if (type < nameCount) return out << names[type];
    return string::printEnumCode(out, type);
}

}  // namespace orv::qmt_proxy
