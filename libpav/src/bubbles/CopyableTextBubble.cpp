#include "pavui/bubbles/CopyableTextBubble.h"

#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"

namespace pavui {

void CopyableTextBubble::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    const BubbleElement r = row();
    CopyUtil::setupActions(r.senderName, r.message, this);
}

void CopyableTextBubble::onCopyMessageClicked() { CopyUtil::copyMessageClicked(row().message); }

void CopyableTextBubble::onResendMessageClicked() {
    CopyUtil::resendMessage(row().message, *services()->pavServices()->conversationManager());
}

}  // namespace pavui
