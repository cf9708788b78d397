#include "protocol/orv_im/SubMessage.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(SubMessage, ORV_IM_SUB_MESSAGE)

}  // namespace orv::orv_im
