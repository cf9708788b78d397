// What the application gives every group profile pane: the group's banner, the picture viewer and
// the page openers (the contact profile among them).
#ifndef PAVUI_GROUPPROFILEPANECALLBACKS_H
#define PAVUI_GROUPPROFILEPANECALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

struct GroupProfilePaneCallbacks : NavigationCallbacks {
    std::function<ProfileBannerForGroup*(SpNavigationContext, QString)> createGroupBanner;
    std::function<void(SpNavigationContext, PictureCommentPageParams)> openPictureComments;
};

}  // namespace pavui

#endif
