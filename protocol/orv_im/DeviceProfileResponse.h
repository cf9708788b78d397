// The devices registered to a contact.
#ifndef ORV_ORV_IM_DEVICEPROFILERESPONSE_H
#define ORV_ORV_IM_DEVICEPROFILERESPONSE_H

#include "protocol/orv_im/DeviceProfile.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_PROFILE_RESPONSE_FIELDS(F)                   \
    F(Required, 1, resultCode, kind::Uint32<ResultCode::type>)     \
    F(Required, 2, userRegistrationId, kind::Varint64<>)           \
    F(Repeated, 3, deviceProfile, kind::RecordList<DeviceProfile>) \
    F(Required, 4, requestId, kind::Uint32<>)

class DeviceProfileResponse final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(DeviceProfileResponse, 99, ORV_IM_DEVICE_PROFILE_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
