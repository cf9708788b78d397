#include "pavui/chats/ChatsReadinessGate.h"

namespace pavui {

void ChatsReadinessGate::watch(const iface::ObservableValue<bool>& conversationsNotReady,
                               const iface::ObservableValue<bool>& groupChatsNotReady) {
    m_conversationsNotReady = conversationsNotReady;
    m_groupChatsNotReady = groupChatsNotReady;
}

bool ChatsReadinessGate::elementsReady() {
    if (m_open) return true;
    if (m_groupChatsNotReady.get() || m_conversationsNotReady.get()) return false;
    m_open = true;
    return true;
}

}  // namespace pavui
