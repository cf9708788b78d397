#include "protocol/orv_im/SharedGroupHandshakeAction.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(SharedGroupHandshakeAction, ORV_IM_SHARED_GROUP_HANDSHAKE_ACTION)

}  // namespace orv::orv_im
