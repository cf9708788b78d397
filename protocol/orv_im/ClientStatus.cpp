#include "protocol/orv_im/ClientStatus.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ClientStatus, ORV_IM_CLIENT_STATUS_FIELDS)

}  // namespace orv::orv_im
