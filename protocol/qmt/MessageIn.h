// A received datagram; a view valid only during the receive callback.
#ifndef ORV_QMT_MESSAGEIN_H
#define ORV_QMT_MESSAGEIN_H

#include "protocol/qmt/Endpoint.h"

#include <cstdint>
#include <iosfwd>

namespace orv::qmt {

struct MessageIn {
    std::uint32_t id = 0;
    // Points into the loop's shared read buffer.
    char const* data = nullptr;
    std::uint32_t size = 0;
    Endpoint from;
};

// "orv::qmt::MessageIn[id=.. size=.. from=..]"
std::ostream& operator<<(std::ostream& out, MessageIn const& message);

}  // namespace orv::qmt

#endif
