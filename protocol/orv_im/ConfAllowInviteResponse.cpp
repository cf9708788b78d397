#include "protocol/orv_im/ConfAllowInviteResponse.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfAllowInviteResponse, ORV_IM_CONF_ALLOW_INVITE_RESPONSE_FIELDS)

}  // namespace orv::orv_im
