// Who caused a contact notification.
#ifndef ORV_ORV_IM_NOTIFICATIONTYPE_H
#define ORV_ORV_IM_NOTIFICATIONTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_NOTIFICATION_TYPE(X) \
    X(User, 0)                      \
    X(Programmatic, 1)

ORV_IM_ENUM(NotificationType, ORV_IM_NOTIFICATION_TYPE)

}  // namespace orv::orv_im

#endif
