#include "protocol/orv_im/ClientVersion.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ClientVersion, ORV_IM_CLIENT_VERSION)

}  // namespace orv::orv_im
