#include "pav/RecentUpdateManager.h"

#include "pav/RecentUpdateJsonAdapter.h"
#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

// An unread update that the core marks for this id.
bool unreadUpTo(const RecentUpdateManager::List& list, const QString& id) {
    qint64 last = 0;
    const bool bounded = detail::parseDecimal(id, &last);
    for (int i = 0, n = list.size(); i < n; ++i) {
        const RecentUpdate update = list.at(i);
        if (update.read()) continue;
        qint64 own = 0;
        if (!bounded || !detail::parseDecimal(update.id(), &own) || own <= last) return true;
    }
    return false;
}

}  // namespace

RecentUpdateManager::RecentUpdateManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_recentUpdates([this] { return prv_createList(); }) {}

RecentUpdateManager::~RecentUpdateManager() = default;

RecentUpdateManager::List::Handle RecentUpdateManager::prv_createList() {
    return List::create(m_multiplexer, QSharedPointer<RecentUpdateJsonAdapter>::create(),
                        QStringLiteral("recentUpdate"), QString(), true);
}

RecentUpdateManager::List::Handle RecentUpdateManager::recentUpdates() { return m_recentUpdates.get(); }

bool RecentUpdateManager::isLoading() { return m_recentUpdates.lookup()->isLoading(); }

void RecentUpdateManager::markRecentUpdatesRead(const QString& id) {
    const List::Handle list = m_recentUpdates.lookup();
    if (!unreadUpTo(*list, id)) return;
    const QSharedPointer<JsonWriter> request = Requests::make("markRecentUpdatesRead");
    request->addAttribute(QStringLiteral("id"), id);
    m_requests.send(request);
}

}  // namespace pav
