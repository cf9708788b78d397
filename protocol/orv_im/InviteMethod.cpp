#include "protocol/orv_im/InviteMethod.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(InviteMethod, ORV_IM_INVITE_METHOD)

}  // namespace orv::orv_im
