#include "protocol/orv_im/SharedGroupMembershipRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupMembershipRequest, ORV_IM_SHARED_GROUP_MEMBERSHIP_REQUEST_FIELDS)

}  // namespace orv::orv_im
