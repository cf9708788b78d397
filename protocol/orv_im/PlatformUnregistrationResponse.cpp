#include "protocol/orv_im/PlatformUnregistrationResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformUnregistrationResponse, ORV_IM_PLATFORM_UNREGISTRATION_RESPONSE_FIELDS)

}  // namespace orv::orv_im
