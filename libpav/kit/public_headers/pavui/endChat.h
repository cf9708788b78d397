// Ends a chat, from its pane or a list row: the usage event and the removal request; once the core
// has removed it, the toast by "keepChatHistory" and, when history is not kept, the conversation's
// transfer folder (a core that could not remove it answers so, and the main screen tells why).
#ifndef PAVUI_ENDCHAT_H
#define PAVUI_ENDCHAT_H

#include "pav/Conversation.h"
#include "pavui/ActivityContext.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

// The folder of a conversation's sent contact cards and appointments; made when missing.
QString conversationTransferDirectory(const QString& conversationUri);

void endChat(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation);

}  // namespace pavui

#endif
