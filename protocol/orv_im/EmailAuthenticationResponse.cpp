#include "protocol/orv_im/EmailAuthenticationResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(EmailAuthenticationResponse, ORV_IM_EMAIL_AUTHENTICATION_RESPONSE_FIELDS)

}  // namespace orv::orv_im
