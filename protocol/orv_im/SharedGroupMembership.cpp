#include "protocol/orv_im/SharedGroupMembership.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(SharedGroupMembership, ORV_IM_SHARED_GROUP_MEMBERSHIP_FIELDS)

}  // namespace orv::orv_im
