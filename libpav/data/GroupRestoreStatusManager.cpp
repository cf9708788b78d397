#include "pav/GroupRestoreStatusManager.h"

#include "pav/GroupRestoreStatusJsonAdapter.h"

namespace pav {

GroupRestoreStatusManager::GroupRestoreStatusManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)), m_requests(m_multiplexer->pipe()->requests()) {
    const QSharedPointer<ListApiMultiplexer> lists = m_multiplexer;
    m_restoreStatuses.setFactory([lists] { return createRestoreStatusList(lists); });
}

GroupRestoreStatusManager::~GroupRestoreStatusManager() = default;

GroupRestoreStatusManager::List::Handle GroupRestoreStatusManager::createRestoreStatusList(
    const QSharedPointer<ListApiMultiplexer>& multiplexer) {
    return List::create(multiplexer, List::Adapter(new GroupRestoreStatusJsonAdapter),
                        QStringLiteral("groupRestoreStatus"), QString(), true);
}

GroupRestoreStatusManager::List::Handle GroupRestoreStatusManager::restoreStatuses() { return m_restoreStatuses.get(); }

GroupRestoreStatus GroupRestoreStatusManager::restoreStatus(const QString& restoreStatusId) {
    return m_restoreStatuses.lookup()->valueForKey(restoreStatusId);
}

void GroupRestoreStatusManager::retryRestore(const QString& restoreStatusId) {
    m_requests.send("groupRestoreManualRetry", {{"restoreStatusId", restoreStatusId}});
}

void GroupRestoreStatusManager::removeRestoreStatus(const QString& restoreStatusId) {
    restoreStatuses()->requestRemove(restoreStatusId);
}

}  // namespace pav
