// What the event list asks of its opener: the group's banner.
#ifndef PAVUI_GROUPEVENTLISTPANECALLBACKS_H
#define PAVUI_GROUPEVENTLISTPANECALLBACKS_H

#include "pavui/NavigationContext.h"

#include <QtCore/QString>

#include <functional>

namespace wm::rillwork {
class Control;
}

namespace pavui {

struct GroupEventListPaneCallbacks {
    std::function<wm::rillwork::Control*(SpNavigationContext, QString)> createGroupBanner;
};

}  // namespace pavui

#endif
