#include "protocol/orv_im/SharedGroupRecoveryResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupRecoveryResponse, ORV_IM_SHARED_GROUP_RECOVERY_RESPONSE_FIELDS)

}  // namespace orv::orv_im
