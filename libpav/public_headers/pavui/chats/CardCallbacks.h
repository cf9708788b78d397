// The page openers an invocation card's handlers need, bound by the application.
#ifndef PAVUI_CARDCALLBACKS_H
#define PAVUI_CARDCALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PictureCommentPageParams.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

struct CardCallbacks : NavigationCallbacks {
    // The banner of a group chat pane for a group URI; the pane takes it.
    using CreateGroupBanner = std::function<ProfileBannerForGroup*(SpNavigationContext, const QString&)>;
    using OpenPictureComments = std::function<void(SpNavigationContext, const PictureCommentPageParams&)>;

    CreateGroupBanner createGroupProfileBanner;
    OpenPictureComments openPictureComments;
};

}  // namespace pavui

#endif
