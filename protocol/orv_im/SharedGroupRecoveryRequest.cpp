#include "protocol/orv_im/SharedGroupRecoveryRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupRecoveryRequest, ORV_IM_SHARED_GROUP_RECOVERY_REQUEST_FIELDS)

}  // namespace orv::orv_im
