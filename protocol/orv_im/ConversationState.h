// What happens in a conversation, as the peer is told.
#ifndef ORV_ORV_IM_CONVERSATIONSTATE_H
#define ORV_ORV_IM_CONVERSATIONSTATE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CONVERSATION_STATE(X) \
    X(Closed, 0)                     \
    X(Busy, 1)                       \
    X(Typing, 2)

ORV_IM_ENUM(ConversationState, ORV_IM_CONVERSATION_STATE)

}  // namespace orv::orv_im

#endif
