// A main-screen tab with its own navigation pane (a child of the tab) and a navigation context over
// it. The concrete tab builds its root page and makes the pane the tab's content itself.
#ifndef PAVUI_NAVIGATIONTAB_H
#define PAVUI_NAVIGATIONTAB_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/NavigationPane.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class NavigationTab : public wm::rillwork::Tab {
    Q_OBJECT
public:
    NavigationTab(QSharedPointer<AllServices> services, SpActivityContext activityContext);

    SpNavigationContext navigationContext() const { return m_navigationContext; }

protected:
    SpNavigationContext m_navigationContext;
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
};

}  // namespace pavui

#endif
