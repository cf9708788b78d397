#include "protocol/orv_im/DeviceSwitched.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceSwitched, ORV_IM_DEVICE_SWITCHED_FIELDS)

}  // namespace orv::orv_im
