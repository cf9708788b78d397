// The message classes a proxy client registers for in its Hello, as bits.
#ifndef ORV_QMT_PROXY_MESSAGECLASS_H
#define ORV_QMT_PROXY_MESSAGECLASS_H

#include <cstdint>

namespace orv::qmt_proxy {

struct MessageClass {
    enum type : std::uint32_t { Cmime = 1, Groups = 2 };
};

}  // namespace orv::qmt_proxy

#endif
