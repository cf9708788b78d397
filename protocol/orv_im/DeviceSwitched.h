// Tells the old device that its registration has moved to another PIN.
#ifndef ORV_ORV_IM_DEVICESWITCHED_H
#define ORV_ORV_IM_DEVICESWITCHED_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_SWITCHED_FIELDS(F)             \
    ORV_IM_PLUGIN_INFO(F)                            \
    F(Required, 1, registrationId, kind::Varint64<>) \
    F(Required, 2, oldPin, kind::String)             \
    F(Required, 3, newPin, kind::String)             \
    F(Required, 4, hashedRegistrationPassword, kind::Hidden<kind::String>)

class DeviceSwitched final : public MessageTle {
    ORV_IM_MESSAGE(DeviceSwitched, 93, ORV_IM_DEVICE_SWITCHED_FIELDS)
};

}  // namespace orv::orv_im

#endif
