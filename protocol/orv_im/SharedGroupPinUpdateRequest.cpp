#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupPinUpdateRequest, ORV_IM_SHARED_GROUP_PIN_UPDATE_REQUEST_FIELDS)

}  // namespace orv::orv_im
