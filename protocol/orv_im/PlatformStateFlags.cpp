#include "protocol/orv_im/PlatformStateFlags.h"

namespace orv::orv_im {

ORV_IM_DEFINE_FLAGS(PlatformStateFlags, ORV_IM_PLATFORM_STATE_FLAGS)

}  // namespace orv::orv_im
