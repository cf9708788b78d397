// Fills a channel post row from its pavui::ChannelPostElement and keeps its picture, time,
// counters and comments flag current through monitors. A child of its row; UI thread only.
#ifndef PAVUI_CHANNELPOSTRENDERER_H
#define PAVUI_CHANNELPOSTRENDERER_H

#include "pav/ChannelPost.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class ChannelPostListItem;

class ChannelPostRenderer : public RowRenderer {
    Q_OBJECT
public:
    ChannelPostRenderer(ChannelPostListItem* item, QSharedPointer<AllServices> services);
    ~ChannelPostRenderer() override;

    // The row's update function.
    void render(const QVariant& value);

private:
    void prv_updatePicture();
    void prv_updateCounters();
    void prv_updateCommentsFlag();
    ChannelPostListItem* prv_item() const;

    pav::ChannelPost m_post;
    QString m_channelUri;
    iface::ObservableMonitor* m_pictureMonitor;
    iface::ObservableMonitor* m_countersMonitor;
    iface::ObservableMonitor* m_commentsMonitor;
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
