// Ends a chat, from its pane or a list row: the toast by "keepChatHistory", the usage event, the
// removal request and, when history is not kept, the conversation's transfer folder.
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
