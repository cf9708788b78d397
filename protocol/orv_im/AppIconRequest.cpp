#include "protocol/orv_im/AppIconRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppIconRequest, ORV_IM_APP_ICON_REQUEST_FIELDS)

}  // namespace orv::orv_im
