#include "protocol/orv_im/DeviceSwitchConfirm.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceSwitchConfirm, ORV_IM_DEVICE_SWITCH_CONFIRM_FIELDS)

}  // namespace orv::orv_im
