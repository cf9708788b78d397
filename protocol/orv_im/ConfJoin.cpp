#include "protocol/orv_im/ConfJoin.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfJoin, ORV_IM_CONF_JOIN_FIELDS)

}  // namespace orv::orv_im
