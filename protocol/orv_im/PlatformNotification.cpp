#include "protocol/orv_im/PlatformNotification.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformNotification, ORV_IM_PLATFORM_NOTIFICATION_FIELDS)

}  // namespace orv::orv_im
