#include "protocol/orv_im/UserProfileRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(UserProfileRequest, ORV_IM_USER_PROFILE_REQUEST_FIELDS)

}  // namespace orv::orv_im
