#include "protocol/orv_im/SharedGroup.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroup, ORV_IM_SHARED_GROUP_FIELDS)

}  // namespace orv::orv_im
