#include "protocol/orv_im/ConfAllowInvite.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfAllowInvite, ORV_IM_CONF_ALLOW_INVITE_FIELDS)

}  // namespace orv::orv_im
