// What the groups tab asks of the application: open a group's profile, the create sheet or a
// group's lobby, each on the given navigation context.
#ifndef PAVUI_GROUPSTABNAVIGATION_H
#define PAVUI_GROUPSTABNAVIGATION_H

#include "pavui/NavigationContext.h"

#include <QtCore/QString>

#include <functional>

namespace pavui {

struct GroupsTabNavigation {
    std::function<void(SpNavigationContext, QString)> openGroupProfile;
    std::function<void(SpNavigationContext)> openCreateGroup;
    std::function<void(SpNavigationContext, QString)> openGroupLobby;
};

}  // namespace pavui

#endif
