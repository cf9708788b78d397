// A contact confirms to a moved user that it has learnt of the move.
#ifndef ORV_ORV_IM_DEVICESWITCHCONFIRM_H
#define ORV_ORV_IM_DEVICESWITCHCONFIRM_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_SWITCH_CONFIRM_FIELDS(F) \
    ORV_IM_PLUGIN_INFO(F)                      \
    F(Required, 1, contactPin, kind::String)   \
    F(Optional, 2, contactRegistrationId, kind::Varint64<>)

class DeviceSwitchConfirm final : public MessageTle {
    ORV_IM_MESSAGE(DeviceSwitchConfirm, 5, ORV_IM_DEVICE_SWITCH_CONFIRM_FIELDS)
};

}  // namespace orv::orv_im

#endif
