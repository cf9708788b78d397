#include "protocol/orv_im/AppIcon.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(AppIcon, ORV_IM_APP_ICON_FIELDS)

}  // namespace orv::orv_im
