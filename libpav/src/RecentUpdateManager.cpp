#include "pav/RecentUpdateManager.h"

#include "pav/RecentUpdateJsonAdapter.h"

namespace pav {

RecentUpdateManager::RecentUpdateManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)), m_recentUpdates([this] { return prv_createList(); }) {}

RecentUpdateManager::~RecentUpdateManager() = default;

RecentUpdateManager::List::Handle RecentUpdateManager::prv_createList() {
    return List::create(m_multiplexer, QSharedPointer<RecentUpdateJsonAdapter>::create(),
                        QStringLiteral("recentUpdate"), QString(), true);
}

RecentUpdateManager::List::Handle RecentUpdateManager::recentUpdates() { return m_recentUpdates.get(); }

bool RecentUpdateManager::isLoading() { return recentUpdates()->isLoading(); }

void RecentUpdateManager::markRecentUpdatesRead(const QString& id) {
    const List::Handle list = recentUpdates();
    const int size = list->size();
    if (size == 0 || list->at(size - 1).read()) return;
    QSharedPointer<JsonWriter> request(new JsonWriter(QStringLiteral("markRecentUpdatesRead"), QStringLiteral("pav")));
    request->addAttribute(QStringLiteral("id"), id);
    sendToPipe(*m_multiplexer, request);
}

}  // namespace pav
