#include "protocol/orv_im/PlatformApplicationType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(PlatformApplicationType, ORV_IM_PLATFORM_APPLICATION_TYPE)

}  // namespace orv::orv_im
