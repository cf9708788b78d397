#include "protocol/orv_im/NotificationStatusCode.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(NotificationStatusCode, ORV_IM_NOTIFICATION_STATUS_CODE)

}  // namespace orv::orv_im
