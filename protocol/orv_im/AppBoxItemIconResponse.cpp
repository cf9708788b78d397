#include "protocol/orv_im/AppBoxItemIconResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxItemIconResponse, ORV_IM_APP_BOX_ITEM_ICON_RESPONSE_FIELDS)

}  // namespace orv::orv_im
