// Draws a channel into a grid cell: name (bold while newly pushed), the new-posts splat of a channel
// the user does not own, the pending or error overlay by creation status, and the channel image.
#ifndef PAVUI_GRIDCHANNELRENDERER_H
#define PAVUI_GRIDCHANNELRENDERER_H

#include "pav/Channel.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingGridListItem;

class GridChannelRenderer : public RowRenderer {
    Q_OBJECT
public:
    GridChannelRenderer(HighlightingGridListItem* cell, QSharedPointer<AllServices> services);

    void setData(const QVariant& element);

private:
    void updateImage();

    HighlightingGridListItem* m_cell;
    pav::Channel m_channel;
    QSharedPointer<AllServices> m_services;
    iface::ObservableMonitor* m_imageMonitor;
};

}  // namespace pavui

#endif
