#include "protocol/orv_im/WmidAuthenticationResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(WmidAuthenticationResponse, ORV_IM_WMID_AUTHENTICATION_RESPONSE_FIELDS)

}  // namespace orv::orv_im
