// Fills a post row from a pending post: title, text, whether sending failed, the owner and comment
// flags of its channel, the relative time, counters of 0, and the staged picture. UI thread only.
#ifndef PAVUI_PENDINGCHANNELPOSTRENDERER_H
#define PAVUI_PENDINGCHANNELPOSTRENDERER_H

#include "pav/PendingChannelPost.h"
#include "pavui/RowRenderer.h"
#include "pavui/channels/ChannelPostListItem.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class ChannelPostListItem;

class PendingChannelPostRenderer : public RowRenderer {
    Q_OBJECT
public:
    // A child of the row; marks the row pending.
    PendingChannelPostRenderer(ChannelPostListItem* item, QSharedPointer<AllServices> services);
    ~PendingChannelPostRenderer() override;

    // The row's update function. A value that holds no pending post renders an empty one.
    void render(const QVariant& value);
    pav::PendingChannelPost pendingPost() const { return m_post; }

    // The pending post a row value holds (itself, or in a pending post element), or an empty one.
    static pav::PendingChannelPost pendingPostOf(const QVariant& value);

private:
    void prv_updatePicture();
    void prv_updateCounters();

    QPointer<ChannelPostListItem> m_item;
    pav::PendingChannelPost m_post;
    iface::ObservableMonitor* m_pictureMonitor = nullptr;
    iface::ObservableMonitor* m_countersMonitor = nullptr;
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
