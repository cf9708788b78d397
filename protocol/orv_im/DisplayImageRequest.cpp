#include "protocol/orv_im/DisplayImageRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(DisplayImageRequest, ORV_IM_DISPLAY_IMAGE_REQUEST_FIELDS)

}  // namespace orv::orv_im
