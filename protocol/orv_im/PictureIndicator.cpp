#include "protocol/orv_im/PictureIndicator.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(PictureIndicator, ORV_IM_PICTURE_INDICATOR)

}  // namespace orv::orv_im
