// The "Undo" of one deleted custom status: holds the entry as it was when deleted and adds it back
// when its own toast's button was used. Any result ends it; it deletes itself.
#ifndef PAVUI_STATUSDELETIONUNDO_H
#define PAVUI_STATUSDELETIONUNDO_H

#include "pav/StatusType.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pav {
class StatusManager;
}

namespace pavui {

class StatusDeletionUndo : public QObject {
    Q_OBJECT
public:
    StatusDeletionUndo(QSharedPointer<pav::StatusManager> manager, pav::StatusType deleted, QObject* parent);

public slots:
    void undoDeletion(wm::system::SystemUiResult::Type result);

private:
    QSharedPointer<pav::StatusManager> m_manager;
    pav::StatusType m_deleted;
    bool m_done = false;
};

}  // namespace pavui

#endif
