#include "protocol/orv_im/SharedGroupPinUpdateResult.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(SharedGroupPinUpdateResult, ORV_IM_SHARED_GROUP_PIN_UPDATE_RESULT)

}  // namespace orv::orv_im
