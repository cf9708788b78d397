// Fills a channel list row: the channel's name and description as plain text and its picture, shown
// again when the picture changes.
#ifndef PAVUI_CHANNELLISTITEMRENDERER_H
#define PAVUI_CHANNELLISTITEMRENDERER_H

#include "pav/Channel.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class ChannelListItemRenderer : public RowRenderer {
    Q_OBJECT
public:
    ChannelListItemRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services);

    // Data not holding a channel renders an empty record.
    void setData(const QVariant& data);

private:
    void prv_updatePicture();

    HighlightingListItem* m_item;
    pav::Channel m_channel;
    QSharedPointer<AllServices> m_services;
    iface::ObservableMonitor* m_pictureMonitor;
};

}  // namespace pavui

#endif
