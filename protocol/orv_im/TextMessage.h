// One chat message, in a one-to-one conversation, a conference or a channel.
#ifndef ORV_ORV_IM_TEXTMESSAGE_H
#define ORV_ORV_IM_TEXTMESSAGE_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_TEXT_MESSAGE_FIELDS(F)          \
    ORV_IM_PLUGIN_INFO(F)                      \
    F(Required, 1, messageId, kind::Uint32<>)  \
    F(Required, 2, message, kind::String)      \
    F(Optional, 3, convId, kind::String)       \
    F(Required, 4, displayName, kind::String)  \
    F(Optional, 5, participants, kind::String) \
    F(Optional, 18, isBroadcast, kind::Bool)   \
    F(Optional, 19, subject, kind::String)     \
    F(Optional, 20, sequence, kind::Uint32<>)  \
    F(Optional, 21, appName, kind::String)     \
    F(Optional, 22, externalChannelId, kind::String)

class TextMessage final : public MessageTle {
    ORV_IM_MESSAGE(TextMessage, 1, ORV_IM_TEXT_MESSAGE_FIELDS)
};

}  // namespace orv::orv_im

#endif
