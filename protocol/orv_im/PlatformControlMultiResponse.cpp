#include "protocol/orv_im/PlatformControlMultiResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformControlMultiResponse, ORV_IM_PLATFORM_CONTROL_MULTI_RESPONSE_FIELDS)

}  // namespace orv::orv_im
