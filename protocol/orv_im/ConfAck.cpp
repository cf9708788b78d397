#include "protocol/orv_im/ConfAck.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfAck, ORV_IM_CONF_ACK_FIELDS)

}  // namespace orv::orv_im
