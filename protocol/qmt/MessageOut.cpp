#include "protocol/qmt/MessageOut.h"

#include "protocol/qmt/Endpoint.h"

#include <ostream>

namespace orv::qmt {

MessageOut::MessageOut(Endpoint const& to, std::uint32_t id, char const* data, std::uint32_t size,
                       bool wantDeliveryInfo, boost::optional<std::string> const& keyId)
    : id(id),
      data(data),
      size(size),
      addr(to.addr),
      keyId(keyId),
      flags(wantDeliveryInfo ? Flags::DeliveryInfo : Flags::Zero) {
    if (!to.qual.empty()) pins.push_back(to.qual);
}

std::ostream& operator<<(std::ostream& out, MessageOut const& message) {
    out << "orv::qmt::MessageOut[id=" << message.id << " size=" << message.size << " to=" << message.addr;
    if (message.pins.size() == 1) {
        out << "/" << message.pins.front();
    } else if (message.pins.size() > 1) {
        out << "/[";
        for (std::size_t i = 0; i < message.pins.size(); ++i) out << (i ? ", " : "") << message.pins[i];
        out << "]";
    }
    Flags::type const shown = message.flags & ~Flags::Multicast;
    if (shown != Flags::Zero) out << " " << shown;
    return out << "]";
}

}  // namespace orv::qmt
