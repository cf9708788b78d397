// Ends a chat from a list row, as the conversation pane's end chat does.
#ifndef PAVUI_ENDCHAT_H
#define PAVUI_ENDCHAT_H

#include "pav/Conversation.h"
#include "pavui/ActivityContext.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

void endChat(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation);

}  // namespace pavui

#endif
