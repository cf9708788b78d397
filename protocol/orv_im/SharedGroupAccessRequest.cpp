#include "protocol/orv_im/SharedGroupAccessRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupAccessRequest, ORV_IM_SHARED_GROUP_ACCESS_REQUEST_FIELDS)

}  // namespace orv::orv_im
