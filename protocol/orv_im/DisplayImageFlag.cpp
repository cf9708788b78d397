#include "protocol/orv_im/DisplayImageFlag.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(DisplayImageFlag, ORV_IM_DISPLAY_IMAGE_FLAG)

}  // namespace orv::orv_im
