// The groups being restored (the groups service's list "groupRestoreStatus") while someone holds
// the list, and the two actions of an entry: retry by hand and drop. UI thread only.
#ifndef PAV_GROUPRESTORESTATUSMANAGER_H
#define PAV_GROUPRESTORESTATUSMANAGER_H

#include "iface/LazyInstance.h"
#include "pav/GroupRestoreStatus.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Requests.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class GroupRestoreStatusManager : public QObject {
    Q_OBJECT
public:
    using List = LiveList<GroupRestoreStatus, QString>;

    explicit GroupRestoreStatusManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupRestoreStatusManager() override;

    // The list while a handle keeps it; else a new one that asks for the whole list.
    List::Handle restoreStatuses();
    // The entry of the lower-case id; else a default record.
    GroupRestoreStatus restoreStatus(const QString& restoreStatusId);
    // "groupRestoreManualRetry".
    void retryRestore(const QString& restoreStatusId);
    void manualRetry(const QString& restoreStatusId) { retryRestore(restoreStatusId); }
    // "requestListRemove" of the entry; the entry stays until the service removes it.
    void removeRestoreStatus(const QString& restoreStatusId);

    static List::Handle createRestoreStatusList(const QSharedPointer<ListApiMultiplexer>& multiplexer);

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::LazyInstance<List> m_restoreStatuses;
};

}  // namespace pav

#endif
