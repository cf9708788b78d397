// The transport's connection to the network, as the status monitor reduces it.
#ifndef ORV_QMT_WMIO_WMIOSTATE_H
#define ORV_QMT_WMIO_WMIOSTATE_H

#include <cstdint>
#include <iosfwd>

namespace orv::qmt::wmio {

struct WmioState {
    enum type : std::uint32_t { Connected = 0, Disconnected = 1 };
};

std::ostream& operator<<(std::ostream& out, WmioState::type state);

}  // namespace orv::qmt::wmio

#endif
