// The page openers the main screen binds for the updates tab.
#ifndef PAVUI_PROFILEVIEWCALLBACKS_H
#define PAVUI_PROFILEVIEWCALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

struct ProfileViewCallbacks {
    using OpenGroup = std::function<void(SpNavigationContext, const QString&)>;
    using OpenPictureComments = std::function<void(SpNavigationContext, const PictureCommentPageParams&)>;

    OpenGroup openGroupLobby;
    OpenPictureComments openPictureComments;
    OpenProfileCallback viewProfile;
    OpenProfileCallback openChannelProfile;
    NavigationCallbacks::CreateChatListItemContext createChatListItemContext;
    NavigationCallbacks::ConversationPage conversationPage;

    // The openers, as the bundle channel pages and the updates' rows take.
    NavigationCallbacks navigationCallbacks() const {
        NavigationCallbacks callbacks;
        callbacks.viewProfile = viewProfile;
        callbacks.openChannelProfile = openChannelProfile;
        callbacks.createChatListItemContext = createChatListItemContext;
        callbacks.conversationPage = conversationPage;
        return callbacks;
    }
};

}  // namespace pavui

#endif
