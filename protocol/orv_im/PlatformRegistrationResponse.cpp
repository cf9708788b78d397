#include "protocol/orv_im/PlatformRegistrationResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformRegistrationResponse, ORV_IM_PLATFORM_REGISTRATION_RESPONSE_FIELDS)

}  // namespace orv::orv_im
