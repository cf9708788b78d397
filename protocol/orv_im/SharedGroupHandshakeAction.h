// Steps of the recovery handshake between members.
#ifndef ORV_ORV_IM_SHAREDGROUPHANDSHAKEACTION_H
#define ORV_ORV_IM_SHAREDGROUPHANDSHAKEACTION_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_SHARED_GROUP_HANDSHAKE_ACTION(X) \
    X(RecoveryJoinInitiated, 1)                 \
    X(Proceed, 2)                               \
    X(Refused, 3)

ORV_IM_ENUM(SharedGroupHandshakeAction, ORV_IM_SHARED_GROUP_HANDSHAKE_ACTION)

}  // namespace orv::orv_im

#endif
