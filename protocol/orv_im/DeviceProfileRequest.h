// Asks the server which devices a contact has registered.
#ifndef ORV_ORV_IM_DEVICEPROFILEREQUEST_H
#define ORV_ORV_IM_DEVICEPROFILEREQUEST_H

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_PROFILE_REQUEST_FIELDS(F)                          \
    F(Required, 1, registrationId, kind::Varint64<>)                     \
    F(Required, 2, encryptedRegistrationKey, kind::Hidden<kind::String>) \
    F(Required, 3, userRegistrationId, kind::Varint64<>)                 \
    F(Required, 4, userRegistrationPassword, kind::Hidden<kind::String>) \
    F(Required, 5, requestId, kind::Uint32<>)

class DeviceProfileRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DeviceProfileRequest, 98, ORV_IM_DEVICE_PROFILE_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
