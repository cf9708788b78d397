#include "protocol/orv_im/DisplayImageActionId.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(DisplayImageActionId, ORV_IM_DISPLAY_IMAGE_ACTION_ID)

}  // namespace orv::orv_im
