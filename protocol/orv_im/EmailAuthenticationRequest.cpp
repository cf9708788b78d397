#include "protocol/orv_im/EmailAuthenticationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(EmailAuthenticationRequest, ORV_IM_EMAIL_AUTHENTICATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
