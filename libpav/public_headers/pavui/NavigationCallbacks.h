// The page openers the main screen binds and pages hand on to the pages they open.
#ifndef PAVUI_NAVIGATIONCALLBACKS_H
#define PAVUI_NAVIGATIONCALLBACKS_H

#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace pavui {

class Activity;
class ChatListItemContext;

struct NavigationCallbacks {
    // A new context owned by the caller.
    using CreateChatListItemContext = std::function<ChatListItemContext*(SpNavigationContext)>;

    OpenProfileCallback viewProfile;
    // Opens a channel's profile page; the parameters' second text is the channel id.
    OpenProfileCallback openChannelProfile;
    CreateChatListItemContext createChatListItemContext;

    // chats and contacts
    // A conversation's pane, new, for the caller to push; null when none opens.
    using ConversationPage = std::function<Activity*(const PageContext&, const QString& conversationUri)>;
    // Opens the sheet that sends one message to several contacts, these ones picked first.
    using OpenBroadcastMessage = std::function<void(const PageContext&, const QStringList& recipientUris)>;
    // A page that needs only its context, new, for the caller to push.
    using Page = std::function<Activity*(const PageContext&)>;
    ConversationPage conversationPage;
    OpenBroadcastMessage openBroadcastMessage;
    Page blockedContactsPage;
};

}  // namespace pavui

#endif
