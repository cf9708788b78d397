#include "protocol/orv_im/ConversationState.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(ConversationState, ORV_IM_CONVERSATION_STATE)

}  // namespace orv::orv_im
