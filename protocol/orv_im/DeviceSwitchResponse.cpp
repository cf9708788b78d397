#include "protocol/orv_im/DeviceSwitchResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceSwitchResponse, ORV_IM_DEVICE_SWITCH_RESPONSE_FIELDS)

}  // namespace orv::orv_im
