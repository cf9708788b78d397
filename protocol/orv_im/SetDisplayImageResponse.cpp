#include "protocol/orv_im/SetDisplayImageResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SetDisplayImageResponse, ORV_IM_SET_DISPLAY_IMAGE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
