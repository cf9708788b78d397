#include "protocol/orv_im/ConnectionManageType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ConnectionManageType, ORV_IM_CONNECTION_MANAGE_TYPE)

}  // namespace orv::orv_im
