#include "pav/StatusManager.h"

#include "pav/StatusJsonAdapter.h"

namespace pav {

StatusManager::StatusManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)), m_statuses([this] { return createStatusList(); }) {}

StatusManager::List::Handle StatusManager::createStatusList() {
    return List::create(m_multiplexer, StatusJsonAdapter::create(), QStringLiteral("status"), QString(), true);
}

StatusManager::List::Handle StatusManager::statuses() { return m_statuses.get(); }

StatusType StatusManager::status(int id, int fallbackId) {
    const List::Handle list = statuses();
    const int index = list->indexOfKey(id);
    if (index >= 0) return list->at(index);
    StatusType fallback;
    fallback.setId(fallbackId);
    return fallback;
}

void StatusManager::addStatus(const StatusType& entry) { statuses()->requestAdd({entry}); }

void StatusManager::changeStatus(const StatusType& entry) { statuses()->requestChange({entry}); }

void StatusManager::removeStatus(int id) { statuses()->requestRemove(id); }

}  // namespace pav
