#include "protocol/orv_im/RegistrationResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(RegistrationResponse, ORV_IM_REGISTRATION_RESPONSE_FIELDS)

}  // namespace orv::orv_im
