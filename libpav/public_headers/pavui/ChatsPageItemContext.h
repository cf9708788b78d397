// What every row of the chats list shares: the services, the navigation and activity contexts, and
// the list's profile-opening callback.
#ifndef PAVUI_CHATSPAGEITEMCONTEXT_H
#define PAVUI_CHATSPAGEITEMCONTEXT_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ChatsPageItemContext {
public:
    ChatsPageItemContext(QSharedPointer<AllServices> services, SpNavigationContext navigationContext,
                         SpActivityContext activityContext, OpenProfileCallback openProfile)
        : m_services(std::move(services)),
          m_navigationContext(std::move(navigationContext)),
          m_activityContext(std::move(activityContext)),
          m_openProfile(std::move(openProfile)) {}

    QSharedPointer<AllServices> services() const { return m_services; }
    SpNavigationContext navigationContext() const { return m_navigationContext; }
    SpActivityContext activityContext() const { return m_activityContext; }
    const OpenProfileCallback& openProfile() const { return m_openProfile; }

private:
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    OpenProfileCallback m_openProfile;
};

}  // namespace pavui

#endif
