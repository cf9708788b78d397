#include "protocol/orv_im/RecoveryRegistrationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(RecoveryRegistrationRequest, ORV_IM_RECOVERY_REGISTRATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
