#include "protocol/orv_im/ClientCapability.h"

namespace orv::orv_im {

ORV_IM_DEFINE_FLAGS(ClientCapability, ORV_IM_CLIENT_CAPABILITY)

}  // namespace orv::orv_im
