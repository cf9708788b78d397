#include "protocol/orv_im/SharedGroupUpdateAction.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(SharedGroupUpdateAction, ORV_IM_SHARED_GROUP_UPDATE_ACTION)

}  // namespace orv::orv_im
