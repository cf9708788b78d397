// Draws a contact's update that came through another application: the update as any contact
// update, plus the application's name as the row's bottom-right label, live (tappable, it opens the
// application's tag) when the user has the application or the store knows it, grey and inert
// otherwise.
#ifndef PAVUI_RECENTUPDATETPARENDERER_H
#define PAVUI_RECENTUPDATETPARENDERER_H

#include "pavui/RowRenderer.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingListItem;
class RecentUpdateRenderer;

class RecentUpdateTpaRenderer : public RowRenderer {
    Q_OBJECT
public:
    RecentUpdateTpaRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services,
                            wm::rillwork::ListView* listView);

    // An updates element, alone or heading a row.
    void setData(const QVariant& data);

public slots:
    void handleTpaLabelClicked();

private:
    bool prv_isLive() const;
    void prv_updateLabel();

    HighlightingListItem* m_item;
    RecentUpdateRenderer* m_renderer;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::ListView> m_listView;
    iface::ObservableMonitor* m_labelMonitor;
    QString m_tpaUri;
};

}  // namespace pavui

#endif
