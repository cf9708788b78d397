// Draws a contact's update of the recent-updates feed into a row: "<b>name</b> said ...", the
// update's relative time and the contact's picture, following name and picture changes.
#ifndef PAVUI_RECENTUPDATERENDERER_H
#define PAVUI_RECENTUPDATERENDERER_H

#include "pav/RecentUpdate.h"
#include "pavui/UpdateRowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace pavui {

class AllServices;
class HighlightingListItem;

class RecentUpdateRenderer : public UpdateRowRenderer {
    Q_OBJECT
public:
    RecentUpdateRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services);

    void setData(const QVariant& element);

protected:
    void pro_drawText() override;
    void pro_drawAvatar() override;

private:
    QSharedPointer<AllServices> m_services;
    pav::RecentUpdate m_update;
};

}  // namespace pavui

#endif
