#include "pavui/profile/StatusDeletionUndo.h"

#include "pav/Log.h"
#include "pav/StatusManager.h"

namespace pavui {

StatusDeletionUndo::StatusDeletionUndo(QSharedPointer<pav::StatusManager> manager, pav::StatusType deleted,
                                       QObject* parent)
    : QObject(parent), m_manager(std::move(manager)), m_deleted(std::move(deleted)) {}

void StatusDeletionUndo::undoDeletion(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("undoDeletion");
    if (m_done) return;
    m_done = true;
    if (result == wm::system::SystemUiResult::ButtonSelection && m_manager) m_manager->addStatus(m_deleted);
    deleteLater();
}

}  // namespace pavui
