#include "protocol/orv_im/UserProfile.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(UserProfile, ORV_IM_USER_PROFILE_FIELDS)

}  // namespace orv::orv_im
