#include "protocol/orv_im/PlatformCapability.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(PlatformCapability, ORV_IM_PLATFORM_CAPABILITY)

}  // namespace orv::orv_im
