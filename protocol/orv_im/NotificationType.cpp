#include "protocol/orv_im/NotificationType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(NotificationType, ORV_IM_NOTIFICATION_TYPE)

}  // namespace orv::orv_im
