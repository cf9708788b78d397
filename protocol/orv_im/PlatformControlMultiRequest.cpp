#include "protocol/orv_im/PlatformControlMultiRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformControlMultiRequest, ORV_IM_PLATFORM_CONTROL_MULTI_REQUEST_FIELDS)

}  // namespace orv::orv_im
