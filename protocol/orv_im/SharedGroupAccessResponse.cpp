#include "protocol/orv_im/SharedGroupAccessResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupAccessResponse, ORV_IM_SHARED_GROUP_ACCESS_RESPONSE_FIELDS)

}  // namespace orv::orv_im
