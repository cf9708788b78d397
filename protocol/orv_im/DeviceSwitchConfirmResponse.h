// Confirms to the server a contact that has confirmed a device switch.
#ifndef ORV_ORV_IM_DEVICESWITCHCONFIRMRESPONSE_H
#define ORV_ORV_IM_DEVICESWITCHCONFIRMRESPONSE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_SWITCH_CONFIRM_RESPONSE_FIELDS(F)     \
    F(Required, 1, registrationId, kind::Varint64<>)        \
    F(Required, 2, contactRegistrationId, kind::Varint64<>) \
    F(Required, 3, encryptedRegistrationKey, kind::Hidden<kind::String>)

class DeviceSwitchConfirmResponse final : public MessageTle {
    ORV_IM_MESSAGE(DeviceSwitchConfirmResponse, 91, ORV_IM_DEVICE_SWITCH_CONFIRM_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
