#include "protocol/orv_im/PlatformInfo.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformInfo, ORV_IM_PLATFORM_INFO_FIELDS)

}  // namespace orv::orv_im
