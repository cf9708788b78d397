#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceSwitchConfirmResponse, ORV_IM_DEVICE_SWITCH_CONFIRM_RESPONSE_FIELDS)

}  // namespace orv::orv_im
