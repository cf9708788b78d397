#include "protocol/orv_im/NewRegistrationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(NewRegistrationRequest, ORV_IM_NEW_REGISTRATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
