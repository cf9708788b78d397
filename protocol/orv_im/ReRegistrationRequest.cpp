#include "protocol/orv_im/ReRegistrationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ReRegistrationRequest, ORV_IM_RE_REGISTRATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
