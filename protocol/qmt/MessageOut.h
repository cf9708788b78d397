// A datagram to send: payload owned by the caller, destination address item and PINs.
#ifndef ORV_QMT_MESSAGEOUT_H
#define ORV_QMT_MESSAGEOUT_H

#include "protocol/qmt/Flags.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::qmt {

struct Endpoint;

struct MessageOut {
    MessageOut() = default;
    // addr = to.addr; pins = [to.qual] unless it is empty; flags DeliveryInfo when wanted.
    MessageOut(Endpoint const& to, std::uint32_t id, char const* data, std::uint32_t size, bool wantDeliveryInfo,
               boost::optional<std::string> const& keyId);

    std::uint32_t id = 0;
    char const* data = nullptr;
    std::uint32_t size = 0;
    std::string addr;
    std::vector<std::string> pins;
    boost::optional<std::string> keyId;
    Flags::type flags = Flags::Zero;
};

// "orv::qmt::MessageOut[id=.. size=.. to=addr[/pin|/[pins]][ flags]]"
std::ostream& operator<<(std::ostream& out, MessageOut const& message);

}  // namespace orv::qmt

#endif
