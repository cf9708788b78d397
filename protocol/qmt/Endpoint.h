// The remote party of a datagram: its address and qualifier items.
#ifndef ORV_QMT_ENDPOINT_H
#define ORV_QMT_ENDPOINT_H

#include <iosfwd>
#include <string>

namespace orv::qmt {

struct Endpoint {
    Endpoint() = default;
    Endpoint(std::string addr, std::string qual) : addr(std::move(addr)), qual(std::move(qual)) {}

    std::string addr;
    std::string qual;
};

inline bool operator==(Endpoint const& a, Endpoint const& b) { return a.addr == b.addr && a.qual == b.qual; }

// addr, then "/" + qual when qual is not empty.
std::ostream& operator<<(std::ostream& out, Endpoint const& endpoint);

}  // namespace orv::qmt

#endif
