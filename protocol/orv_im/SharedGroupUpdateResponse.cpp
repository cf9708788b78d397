#include "protocol/orv_im/SharedGroupUpdateResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupUpdateResponse, ORV_IM_SHARED_GROUP_UPDATE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
