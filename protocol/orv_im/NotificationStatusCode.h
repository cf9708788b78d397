// What a contact notification reports.
#ifndef ORV_ORV_IM_NOTIFICATIONSTATUSCODE_H
#define ORV_ORV_IM_NOTIFICATIONSTATUSCODE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_NOTIFICATION_STATUS_CODE(X) \
    X(NotifUnavailable, 0)                 \
    X(NotifAvailable, 1)                   \
    X(NotifBusy, 2)                        \
    X(NotifTyping, 4)                      \
    X(NotifNotTyping, 5)                   \
    X(NoPresenceSupport, 6)                \
    X(ReadOnlyPresenceSupport, 7)          \
    X(NotifBusyInAMeeting, 8)              \
    X(NotifFreeToChat, 9)                  \
    X(NotifOutOfOffice, 11)                \
    X(NotifOnVacation, 12)                 \
    X(NotifOnThePhone, 13)                 \
    X(NotifNowPlaying, 14)                 \
    X(NotifLocationUpdate, 15)             \
    X(NotifAvatar, 16)                     \
    X(NotifNowNotPlaying, 18)              \
    X(NotifUnreachable, 19)                \
    X(NotifLocationResponse, 20)           \
    X(NotifCustomizedAvailable, 21)        \
    X(NotifNowSharingAppBox, 22)

ORV_IM_ENUM(NotificationStatusCode, ORV_IM_NOTIFICATION_STATUS_CODE)

}  // namespace orv::orv_im

#endif
