// What a page, pane, sheet, activity or tab opens with: the navigation it is pushed on, the activity
// context that shows its toasts and dialogs, and the services. Copied freely (three shared pointers).
#ifndef PAVUI_PAGECONTEXT_H
#define PAVUI_PAGECONTEXT_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

struct PageContext {
    SpNavigationContext navigation;
    SpActivityContext activity;
    QSharedPointer<AllServices> services;
};

}  // namespace pavui

#endif
