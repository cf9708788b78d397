#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupPinUpdateResponse, ORV_IM_SHARED_GROUP_PIN_UPDATE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
