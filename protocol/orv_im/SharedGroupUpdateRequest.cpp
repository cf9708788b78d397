#include "protocol/orv_im/SharedGroupUpdateRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupUpdateRequest, ORV_IM_SHARED_GROUP_UPDATE_REQUEST_FIELDS)

}  // namespace orv::orv_im
