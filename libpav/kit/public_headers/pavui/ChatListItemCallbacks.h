// The page openers every chat row may need, bound by the application.
#ifndef PAVUI_CHATLISTITEMCALLBACKS_H
#define PAVUI_CHATLISTITEMCALLBACKS_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

class ProfileBannerForGroup;

struct ChatListItemCallbacks : NavigationCallbacks {
    using OpenByUri = std::function<void(SpNavigationContext, const QString&)>;
    // The banner is owned by the caller.
    using CreateGroupBanner = std::function<ProfileBannerForGroup*(SpNavigationContext, const QString&)>;

    OpenByUri openGroupLobby;
    CreateGroupBanner createGroupProfileBanner;
    // Pushes the channel's post page for a channel id.
    OpenByUri openChannel;
};

}  // namespace pavui

#endif
