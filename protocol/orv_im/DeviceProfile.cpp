#include "protocol/orv_im/DeviceProfile.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DeviceProfile, ORV_IM_DEVICE_PROFILE_FIELDS)

}  // namespace orv::orv_im
