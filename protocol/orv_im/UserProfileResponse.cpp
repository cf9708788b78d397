#include "protocol/orv_im/UserProfileResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(UserProfileResponse, ORV_IM_USER_PROFILE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
