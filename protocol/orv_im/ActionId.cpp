#include "protocol/orv_im/ActionId.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ActionId, ORV_IM_ACTION_ID)

}  // namespace orv::orv_im
