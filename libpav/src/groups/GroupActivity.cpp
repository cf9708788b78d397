#include "pavui/groups/GroupActivity.h"

#include "pav/GroupManager.h"
#include "pav/Log.h"

#include <utility>

namespace pavui {

GroupActivity::GroupActivity(QSharedPointer<pav::GroupManager> groupManager, QString groupUri,
                             SpNavigationContext navigationContext, SpActivityContext activityContext,
                             bool toastOnRemoval, bool flag)
    : Activity(std::move(navigationContext), std::move(activityContext), flag),
      m_groupManager(std::move(groupManager)),
      m_groupUri(std::move(groupUri)),
      m_toastOnRemoval(toastOnRemoval) {
    if (m_groupUri.isEmpty() || !m_groupManager) return;
    m_groupName = m_groupManager->group(m_groupUri).name();
    m_groupManager->connectGroupDeleted(this, &GroupActivity::onGroupDeleted, m_groupUri);
}

GroupActivity::~GroupActivity() {
    if (!m_groupUri.isEmpty() && m_groupManager)
        m_groupManager->disconnectGroupDeleted(this, &GroupActivity::onGroupDeleted, m_groupUri);
}

void GroupActivity::onGroupDeleted(QString groupUri) {
    PAV_USER_EVENT("onGroupDeleted");
    if (groupUri != m_groupUri || m_finished) return;
    m_finished = true;
    handleGroupDeleted();
    if (!m_toastOnRemoval) {
        finish();
        return;
    }
    if (m_deleted)
        finishWithToast(tr("%1 Deleted").arg(m_groupName), wm::system::SystemUiPosition::MiddleCenter, QString(), {});
    else
        finishWithToast(tr("Left %1").arg(m_groupName), wm::system::SystemUiPosition::BottomCenter, QString(), {});
}

}  // namespace pavui
