#include "pavui/endChat.h"

#include "pavui/ConversationPane.h"

namespace pavui {

void endChat(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation) {
    ConversationPane::performEndChat(activityContext, services, conversation);
}

}  // namespace pavui
