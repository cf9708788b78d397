#include "pavui/endChat.h"

#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"

#include <QtCore/QCoreApplication>

namespace pavui {

void endChat(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation) {
    if (activityContext) activityContext->showSystemToast(QCoreApplication::translate("QObject", "Chat ended"));
    PAV_LOG(pav::LogFilter::Info) << "UsageEvent: "
                                  << "onChatEnded";
    const QSharedPointer<pav::PAVServices> pav = services ? services->pavServices() : nullptr;
    if (pav && !conversation.conversationUri().isEmpty())
        pav->conversationManager()->removeConversation(conversation.conversationUri());
}

}  // namespace pavui
