#include "protocol/orv_im/ConfInvite.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfInvite, ORV_IM_CONF_INVITE_FIELDS)

}  // namespace orv::orv_im
