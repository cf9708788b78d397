#include "pavui/NavigationTab.h"

#include <utility>

namespace pavui {

NavigationTab::NavigationTab(QSharedPointer<AllServices> services, SpActivityContext activityContext)
    : m_navigationContext(new NavigationContext(new wm::rillwork::NavigationPane(this))),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)) {}

}  // namespace pavui
