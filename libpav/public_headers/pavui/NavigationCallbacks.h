// The page openers the main screen binds and pages hand on to the pages they open.
#ifndef PAVUI_NAVIGATIONCALLBACKS_H
#define PAVUI_NAVIGATIONCALLBACKS_H

#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <functional>

namespace pavui {

class ChatListItemContext;

struct NavigationCallbacks {
    // A new context owned by the caller.
    using CreateChatListItemContext = std::function<ChatListItemContext*(SpNavigationContext)>;

    OpenProfileCallback viewProfile;
    // Opens a channel's profile page; the parameters' second text is the channel id.
    OpenProfileCallback openChannelProfile;
    CreateChatListItemContext createChatListItemContext;
};

}  // namespace pavui

#endif
