#include "pavui/ConversationPane.h"

namespace pavui {

void ConversationPane::copyChat() {}

void ConversationPane::emailChat() {}

bool ConversationPane::buildChatHistory(QString&) { return true; }

bool ConversationPane::copyChatToClipboard() { return true; }

bool ConversationPane::composeChatEmail() { return true; }

QElapsedTimer& ConversationPane::chatHistoryTimer() {
    static QElapsedTimer st_timer;
    return st_timer;
}

}  // namespace pavui
