#include "protocol/orv_im/AppIconResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppIconResponse, ORV_IM_APP_ICON_RESPONSE_FIELDS)

}  // namespace orv::orv_im
