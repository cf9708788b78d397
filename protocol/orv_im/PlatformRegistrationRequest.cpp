#include "protocol/orv_im/PlatformRegistrationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(PlatformRegistrationRequest, ORV_IM_PLATFORM_REGISTRATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
