#include "protocol/orv_im/ConfLeave.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConfLeave, ORV_IM_CONF_LEAVE_FIELDS)

}  // namespace orv::orv_im
