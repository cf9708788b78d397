#include "protocol/orv_im/DeviceSwitch.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceSwitch, ORV_IM_DEVICE_SWITCH_FIELDS)

}  // namespace orv::orv_im
