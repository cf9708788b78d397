#include "protocol/orv_im/PlatformControlRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformControlRequest, ORV_IM_PLATFORM_CONTROL_REQUEST_FIELDS)

}  // namespace orv::orv_im
