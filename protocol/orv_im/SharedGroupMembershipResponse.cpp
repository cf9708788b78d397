#include "protocol/orv_im/SharedGroupMembershipResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupMembershipResponse, ORV_IM_SHARED_GROUP_MEMBERSHIP_RESPONSE_FIELDS)

}  // namespace orv::orv_im
