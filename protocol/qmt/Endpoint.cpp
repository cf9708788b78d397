#include "protocol/qmt/Endpoint.h"

#include <ostream>

namespace orv::qmt {

std::optional<orv::pin::Pin> peerPin(Endpoint const& endpoint) {
    if (auto pin = orv::pin::Pin::parse(endpoint.addr)) return pin;
    return orv::pin::Pin::parse(endpoint.qual);
}

std::ostream& operator<<(std::ostream& out, Endpoint const& endpoint) {
    out << endpoint.addr;
    if (!endpoint.qual.empty()) out << "/" << endpoint.qual;
    return out;
}

}  // namespace orv::qmt
