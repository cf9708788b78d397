#include "protocol/orv_im/ConversationStatus.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(ConversationStatus, ORV_IM_CONVERSATION_STATUS_FIELDS)

}  // namespace orv::orv_im
