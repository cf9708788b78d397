// What every cell of the groups tab's grid holds: the services, the tab's contexts and openers.
#ifndef PAVUI_GROUPSTABPAGECALLBACKS_H
#define PAVUI_GROUPSTABPAGECALLBACKS_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/groups/GroupsTabNavigation.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

struct GroupsTabPageCallbacks {
    QSharedPointer<AllServices> services;
    SpNavigationContext navigationContext;
    SpActivityContext activityContext;
    QSharedPointer<GroupsTabNavigation> navigation;
};

}  // namespace pavui

#endif
