#include "protocol/orv_im/Message.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(Message, ORV_IM_MESSAGE_TYPE)

}  // namespace orv::orv_im
