// Draws a contact's update of the recent-updates feed into a row: "<b>name</b> said ...", the
// update's relative time and the contact's picture, following name and picture changes.
#ifndef PAVUI_RECENTUPDATERENDERER_H
#define PAVUI_RECENTUPDATERENDERER_H

#include "pav/RecentUpdate.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class RecentUpdateRenderer : public RowRenderer {
    Q_OBJECT
public:
    RecentUpdateRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services);

    void setData(const QVariant& element);

private:
    void updateAvatar();
    void updateText();

    HighlightingListItem* m_row;
    QSharedPointer<AllServices> m_services;
    iface::ObservableMonitor* m_avatarMonitor;
    iface::ObservableMonitor* m_textMonitor;
    pav::RecentUpdate m_update;
};

}  // namespace pavui

#endif
