// What the group lobby asks of the application: the group's banner, the album, the profile, and
// the person profile opener it hands to the chats, and the other page openers.
#ifndef PAVUI_GROUPLOBBYCALLBACKS_H
#define PAVUI_GROUPLOBBYCALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

struct GroupLobbyCallbacks : NavigationCallbacks {
    std::function<ProfileBannerForGroup*(SpNavigationContext, QString)> createGroupBanner;
    std::function<void(SpNavigationContext, QString)> openGroupPictures;
    std::function<void(SpNavigationContext, QString)> openGroupProfile;
    OpenProfileCallback conversationCallback;
};

}  // namespace pavui

#endif
