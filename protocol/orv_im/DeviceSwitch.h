// The new device asks the server to take over the registration of the old one.
#ifndef ORV_ORV_IM_DEVICESWITCH_H
#define ORV_ORV_IM_DEVICESWITCH_H

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_SWITCH_FIELDS(F)                                   \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, oldPin, kind::String)                                 \
    F(Required, 4, requestId, kind::Uint32<>)

class DeviceSwitch final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DeviceSwitch, 82, ORV_IM_DEVICE_SWITCH_FIELDS)
};

}  // namespace orv::orv_im

#endif
