// The remote party of a datagram: its address and qualifier items.
#ifndef ORV_QMT_ENDPOINT_H
#define ORV_QMT_ENDPOINT_H

#include "runtime/pin/Pin.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace orv::qmt {

struct Endpoint {
    Endpoint() = default;
    Endpoint(std::string addr, std::string qual) : addr(std::move(addr)), qual(std::move(qual)) {}

    std::string addr;
    std::string qual;
};

inline bool operator==(Endpoint const& a, Endpoint const& b) { return a.addr == b.addr && a.qual == b.qual; }

// The peer's PIN: a peer arrives as (PIN) or, endpoint to endpoint, as (GUID, PIN). None for a
// party that names no PIN, such as the server.
std::optional<orv::pin::Pin> peerPin(Endpoint const& endpoint);

// addr, then "/" + qual when qual is not empty.
std::ostream& operator<<(std::ostream& out, Endpoint const& endpoint);

}  // namespace orv::qmt

#endif
