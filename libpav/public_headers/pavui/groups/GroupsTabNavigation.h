// What the groups tab asks of the application: open a group's profile, the create sheet or a
// group's lobby, each on the given navigation context, and the other page openers.
#ifndef PAVUI_GROUPSTABNAVIGATION_H
#define PAVUI_GROUPSTABNAVIGATION_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

struct GroupsTabNavigation : NavigationCallbacks {
    std::function<void(SpNavigationContext, QString)> openGroupProfile;
    std::function<void(SpNavigationContext)> openCreateGroup;
    std::function<void(SpNavigationContext, QString)> openGroupLobby;
};

}  // namespace pavui

#endif
