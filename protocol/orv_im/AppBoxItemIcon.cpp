#include "protocol/orv_im/AppBoxItemIcon.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxItemIcon, ORV_IM_APP_BOX_ITEM_ICON_FIELDS)

}  // namespace orv::orv_im
