#include "protocol/qmt/Endpoint.h"

#include <ostream>

namespace orv::qmt {

std::ostream& operator<<(std::ostream& out, Endpoint const& endpoint) {
    out << endpoint.addr;
    if (!endpoint.qual.empty()) out << "/" << endpoint.qual;
    return out;
}

}  // namespace orv::qmt
