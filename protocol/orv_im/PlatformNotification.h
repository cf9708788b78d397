// Tells contacts which applications the user has, and in which state.
// platformState is a PlatformStateFlags bit set, printed as a plain number.
#ifndef ORV_ORV_IM_PLATFORMNOTIFICATION_H
#define ORV_ORV_IM_PLATFORMNOTIFICATION_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_PLATFORM_NOTIFICATION_FIELDS(F)                 \
    F(Repeated, 1, pluginState, kind::RecordList<PluginState>) \
    F(Required, 2, platformState, kind::Uint32<>)              \
    F(Optional, 3, wmidEcoId, kind::String)

class PlatformNotification final : public MessageTle {
    ORV_IM_MESSAGE(PlatformNotification, 115, ORV_IM_PLATFORM_NOTIFICATION_FIELDS)
};

}  // namespace orv::orv_im

#endif
