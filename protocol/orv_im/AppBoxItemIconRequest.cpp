#include "protocol/orv_im/AppBoxItemIconRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxItemIconRequest, ORV_IM_APP_BOX_ITEM_ICON_REQUEST_FIELDS)

}  // namespace orv::orv_im
