#include "protocol/orv_im/AppBoxItem.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppBoxItem, ORV_IM_APP_BOX_ITEM_FIELDS)

}  // namespace orv::orv_im
