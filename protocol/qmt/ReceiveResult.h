// The receiving application's answer to a datagram.
#ifndef ORV_QMT_RECEIVERESULT_H
#define ORV_QMT_RECEIVERESULT_H

#include <cstdint>
#include <iosfwd>

namespace orv::qmt {

struct ReceiveResult {
    enum type : std::uint32_t { Delivered = 0, NotDelivered = 1 };
};

// Printed as a bit set: "Delivered", "NotDelivered".
std::ostream& operator<<(std::ostream& out, ReceiveResult::type result);

}  // namespace orv::qmt

#endif
