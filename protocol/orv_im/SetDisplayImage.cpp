#include "protocol/orv_im/SetDisplayImage.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SetDisplayImage, ORV_IM_SET_DISPLAY_IMAGE_FIELDS)

}  // namespace orv::orv_im
