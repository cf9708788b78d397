#include "protocol/orv_im/DeviceProfileResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceProfileResponse, ORV_IM_DEVICE_PROFILE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
