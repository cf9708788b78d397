// The user's availability statuses, mirrored from the core's list "status" while someone holds the
// list; the add, change and remove requests leave the list to the core's answers.
#ifndef PAV_STATUSMANAGER_H
#define PAV_STATUSMANAGER_H

#include "iface/LazyInstance.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/StatusType.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pav {

class StatusManager : public QObject {
    Q_OBJECT
public:
    using List = LiveList<StatusType, int>;

    explicit StatusManager(QSharedPointer<ListApiMultiplexer> multiplexer);

    // The list while a handle keeps it; else a new one that asks for the whole list.
    List::Handle statuses();
    // The listed entry of the id; else a default entry with the fallback id.
    StatusType status(int id, int fallbackId);
    // "requestListAdd" of the entry's four members.
    void addStatus(const StatusType& entry);
    // "requestListChange" of the id and the text and busy flag where they differ from the listed entry.
    void changeStatus(const StatusType& entry);
    // "requestListRemove" of {"id": id}.
    void removeStatus(int id);

    List::Handle createStatusList();

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    iface::LazyInstance<List> m_statuses;
};

}  // namespace pav

#endif
