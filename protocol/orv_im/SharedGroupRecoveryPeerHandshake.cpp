#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupRecoveryPeerHandshake, ORV_IM_SHARED_GROUP_RECOVERY_PEER_HANDSHAKE_FIELDS)

}  // namespace orv::orv_im
