// What the group lobby hands to the chat pages: the maker of a group's banner and the profile
// opener that every chat page it opens receives.
#ifndef PAVUI_GROUPPANECALLBACKS_H
#define PAVUI_GROUPPANECALLBACKS_H

#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

class GroupPaneCallbacks {
public:
    using CreateBanner = std::function<ProfileBannerForGroup*(SpNavigationContext, QString)>;

    GroupPaneCallbacks(CreateBanner createBanner, OpenProfileCallback conversationCallback)
        : createBanner(std::move(createBanner)), conversationCallback(std::move(conversationCallback)) {}

    CreateBanner createBanner;
    OpenProfileCallback conversationCallback;
};

}  // namespace pavui

#endif
