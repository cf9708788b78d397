#include "protocol/orv_im/DisplayImageUpdate.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DisplayImageUpdate, ORV_IM_DISPLAY_IMAGE_UPDATE_FIELDS)

}  // namespace orv::orv_im
