// Holds the chats list back until every element of both element lists has been built: closed
// while either readiness value says some element is not ready, and open for good once both said
// none is. UI thread only.
#ifndef PAVUI_CHATSREADINESSGATE_H
#define PAVUI_CHATSREADINESSGATE_H

#include "iface/ObservableValue.h"

namespace pavui {

class ChatsReadinessGate {
public:
    // Until set, the values are default ones (false): the gate opens at the first question.
    void watch(const iface::ObservableValue<bool>& conversationsNotReady,
               const iface::ObservableValue<bool>& groupChatsNotReady);
    // Once open, answers true and reads nothing; else reads the group chats' value and, only when
    // that is false, the conversations' one, under the caller's tracking.
    bool elementsReady();
    bool isOpen() const { return m_open; }

private:
    iface::ObservableValue<bool> m_conversationsNotReady;
    iface::ObservableValue<bool> m_groupChatsNotReady;
    bool m_open = false;
};

}  // namespace pavui

#endif
