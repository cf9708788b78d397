#include "protocol/orv_im/PlatformUnregistrationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformUnregistrationRequest, ORV_IM_PLATFORM_UNREGISTRATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
