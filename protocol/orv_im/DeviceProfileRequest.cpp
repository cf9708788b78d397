#include "protocol/orv_im/DeviceProfileRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceProfileRequest, ORV_IM_DEVICE_PROFILE_REQUEST_FIELDS)

}  // namespace orv::orv_im
