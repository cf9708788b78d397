// Channel chats: messages to and from channels, and invitations to a channel sent in a chat.
#include "pavcore/core/core/ConversationManager.h"

namespace pav::core {

char const* const ConversationManager::st_defaultChannelServiceJid = "channels@pav.service";

}  // namespace pav::core
