// Base of the renderers of an update of the recent-updates feed: a multi-line markup title over the
// update's relative time, and the row's picture, each redrawn by its own monitor. UI thread only.
#ifndef PAVUI_UPDATEROWRENDERER_H
#define PAVUI_UPDATEROWRENDERER_H

#include "pavui/RowRenderer.h"

#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class HighlightingListItem;
class TimestampManager;

class UpdateRowRenderer : public RowRenderer {
    Q_OBJECT
protected:
    explicit UpdateRowRenderer(HighlightingListItem* row);

    // Draws the text, then the picture, of the update taken last.
    void pro_redraw();
    // The title and below it the time of these seconds, relative to now.
    void pro_setText(const QString& title, qint64 seconds, TimestampManager& timestamps);
    virtual void pro_drawText() = 0;
    virtual void pro_drawAvatar() = 0;

    HighlightingListItem* m_row;

private:
    iface::ObservableMonitor* m_textMonitor;
    iface::ObservableMonitor* m_avatarMonitor;
};

}  // namespace pavui

#endif
