// One device registered to a user, in a DeviceProfileResponse.
#ifndef ORV_ORV_IM_DEVICEPROFILE_H
#define ORV_ORV_IM_DEVICEPROFILE_H

#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_DEVICE_PROFILE_FIELDS(F)                             \
    F(Required, 1, encryptedPin, kind::String)                      \
    F(Required, 2, clientVersion, kind::Int16<ClientVersion::type>) \
    F(Required, 3, clientCapabilities, kind::Uint32<>)              \
    F(Optional, 4, clientBundle, kind::String)                      \
    F(Optional, 5, javaAppVersion, kind::String)

class DeviceProfile final : public Tle {
    ORV_IM_RECORD(DeviceProfile, ORV_IM_DEVICE_PROFILE_FIELDS)
};

}  // namespace orv::orv_im

#endif
