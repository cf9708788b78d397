// What the group lobby hands to the chat pages: the maker of a group's banner, the profile opener
// and the pane's openers that every chat page it opens receives.
#ifndef PAVUI_GROUPPANECALLBACKS_H
#define PAVUI_GROUPPANECALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

class GroupPaneCallbacks {
public:
    using CreateBanner = std::function<ProfileBannerForGroup*(SpNavigationContext, QString)>;

    GroupPaneCallbacks(CreateBanner createBanner, OpenProfileCallback conversationCallback,
                       ConversationPaneOpeners paneOpeners = {})
        : createBanner(std::move(createBanner)),
          conversationCallback(std::move(conversationCallback)),
          paneOpeners(std::move(paneOpeners)) {}

    CreateBanner createBanner;
    OpenProfileCallback conversationCallback;
    ConversationPaneOpeners paneOpeners;
};

}  // namespace pavui

#endif
