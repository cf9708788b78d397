#include "protocol/orv_im/WmidAuthenticationRequest.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(WmidAuthenticationRequest, ORV_IM_WMID_AUTHENTICATION_REQUEST_FIELDS)

}  // namespace orv::orv_im
