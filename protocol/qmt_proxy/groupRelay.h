// The ORV_IM messages the messaging core relays for the groups service: one row per type code,
// with the proxy class it travels in and who may send it to the groups service.
#ifndef ORV_QMT_PROXY_GROUPRELAY_H
#define ORV_QMT_PROXY_GROUPRELAY_H

#include "protocol/orv_im/Message.h"
#include "protocol/qmt_proxy/MessageClass.h"

#include <cstdint>

namespace orv::qmt_proxy {

struct RelayOrigin {
    enum type {
        // The groups service's own requests and answers to the server; never taken inbound.
        Service,
        // Server only: a source that is no PIN.
        Server,
        // Member only: a member's PIN.
        Member
    };
};

struct GroupRelayRow {
    orv_im::Message::type type;
    MessageClass::type messageClass;
    RelayOrigin::type origin;
};

// The row of an ORV_IM type code; null for a message that is not relayed.
GroupRelayRow const* groupRelayRow(std::uint32_t type);

}  // namespace orv::qmt_proxy

#endif
