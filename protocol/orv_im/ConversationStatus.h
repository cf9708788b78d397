// Tells the peer what happens in a conversation.
#ifndef ORV_ORV_IM_CONVERSATIONSTATUS_H
#define ORV_ORV_IM_CONVERSATIONSTATUS_H

#include "protocol/orv_im/ConversationState.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CONVERSATION_STATUS_FIELDS(F)                      \
    F(Required, 1, status, kind::Uint32<ConversationState::type>) \
    F(Required, 2, externalConvId, kind::String)                  \
    F(Optional, 4, externalChannelId, kind::String)

class ConversationStatus final : public MessageTle {
    ORV_IM_MESSAGE(ConversationStatus, 45, ORV_IM_CONVERSATION_STATUS_FIELDS)
};

}  // namespace orv::orv_im

#endif
