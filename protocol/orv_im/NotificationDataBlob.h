// A contact's presence notification: availability, status texts, avatar, location.
// Tag 8 carries nothing and is skipped.
#ifndef ORV_ORV_IM_NOTIFICATIONDATABLOB_H
#define ORV_ORV_IM_NOTIFICATIONDATABLOB_H

#include "protocol/orv_im/DisplayImageFlag.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/NotificationStatusCode.h"
#include "protocol/orv_im/NotificationType.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/QmLocation.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_NOTIFICATION_DATA_BLOB_FIELDS(F)                            \
    ORV_IM_PLUGIN_INFO(F)                                                  \
    F(Required, 1, statusCode, kind::Uint32<NotificationStatusCode::type>) \
    F(Optional, 2, personalMessage, kind::String)                          \
    F(Optional, 3, fromPin, kind::Hidden<kind::String>)                    \
    F(Optional, 4, convId, kind::String)                                   \
    F(Optional, 5, loc, kind::Record<QmLocation>)                          \
    F(Optional, 6, displayImageHash, kind::String)                         \
    F(Optional, 7, displayImageFlag, kind::Uint32<DisplayImageFlag::type>) \
    F(Optional, 9, statusDescription, kind::String)                        \
    F(Optional, 10, requestId, kind::Uint32<>)                             \
    F(Optional, 11, TZ, kind::String)                                      \
    F(Optional, 12, location, kind::String)                                \
    F(Optional, 13, packetId, kind::Uint32<>)                              \
    F(Optional, 14, notifType, kind::Uint32<NotificationType::type>)       \
    F(Optional, 15, soundTrackDuration, kind::Varint64<>)                  \
    F(Optional, 16, pcid, kind::Varint64<>)                                \
    F(Optional, 17, countryCode, kind::String)

class NotificationDataBlob final : public MessageTle {
    ORV_IM_MESSAGE(NotificationDataBlob, 2, ORV_IM_NOTIFICATION_DATA_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
