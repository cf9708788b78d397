#include "protocol/orv_im/PlatformControlResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformControlResponse, ORV_IM_PLATFORM_CONTROL_RESPONSE_FIELDS)

}  // namespace orv::orv_im
