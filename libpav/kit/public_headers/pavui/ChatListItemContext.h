// What every row of a chat list shares: the services, the navigation and activity contexts, and
// the application's page openers (which may be absent in a list that opens nothing).
#ifndef PAVUI_CHATLISTITEMCONTEXT_H
#define PAVUI_CHATLISTITEMCONTEXT_H

#include "pavui/ActivityContext.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ChatListItemContext {
public:
    ChatListItemContext(const PageContext& context, QSharedPointer<ChatListItemCallbacks> callbacks)
        : m_services(context.services),
          m_navigationContext(context.navigation),
          m_activityContext(context.activity),
          m_callbacks(std::move(callbacks)) {}

    QSharedPointer<AllServices> services() const { return m_services; }
    SpNavigationContext navigationContext() const { return m_navigationContext; }
    SpActivityContext activityContext() const { return m_activityContext; }
    QSharedPointer<ChatListItemCallbacks> callbacks() const { return m_callbacks; }

    // The profile opener, or an empty function when no callbacks were given.
    OpenProfileCallback viewProfile() const { return m_callbacks ? m_callbacks->viewProfile : OpenProfileCallback(); }
    // What the conversation panes the rows open open in turn; all empty when no callbacks were given.
    ConversationPaneOpeners paneOpeners() const {
        return m_callbacks ? m_callbacks->paneOpeners() : ConversationPaneOpeners();
    }

private:
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<ChatListItemCallbacks> m_callbacks;
};

}  // namespace pavui

#endif
