// The core's feed of recent updates, mirrored while someone holds the list, and the request that
// tells the core the user has seen it. UI thread only.
#ifndef PAV_RECENTUPDATEMANAGER_H
#define PAV_RECENTUPDATEMANAGER_H

#include "iface/LazyInstance.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/RecentUpdate.h"
#include "pav/Requests.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class RecentUpdateManager : public QObject {
public:
    using List = LiveList<RecentUpdate, QString>;

    // Sends nothing until the list is first asked for.
    explicit RecentUpdateManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~RecentUpdateManager() override;
    RecentUpdateManager(const RecentUpdateManager&) = delete;
    RecentUpdateManager& operator=(const RecentUpdateManager&) = delete;

    // The list while a handle keeps it; else a new one that asks for the whole list.
    List::Handle recentUpdates();
    // Tracked: true until the whole list asked for last has arrived.
    bool isLoading();
    // "markRecentUpdatesRead" with this id when the list holds an unread update the core would mark:
    // one whose id is not above it (any unread one when either id is no number).
    void markRecentUpdatesRead(const QString& id);

private:
    List::Handle prv_createList();

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<List> m_recentUpdates;
};

}  // namespace pav

#endif
