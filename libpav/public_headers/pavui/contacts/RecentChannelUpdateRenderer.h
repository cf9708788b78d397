// Draws a channel post of the recent-updates feed into a row: "<b>channel</b> posted ..." once the
// channel is known, the post's relative time, and the channel's image.
#ifndef PAVUI_RECENTCHANNELUPDATERENDERER_H
#define PAVUI_RECENTCHANNELUPDATERENDERER_H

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
class HighlightingListItem;

class RecentChannelUpdateRenderer : public RowRenderer {
    Q_OBJECT
public:
    RecentChannelUpdateRenderer(HighlightingListItem* row, QSharedPointer<AllServices> services);

    void setData(const QVariant& element);

private:
    void updateText();
    void updateAvatar();
    QString prv_postText(const QString& channelName) const;
    static bool prv_endsSentence(const QString& content);

    HighlightingListItem* m_row;
    pav::ChannelPost m_post;
    QString m_channelUri;
    iface::ObservableMonitor* m_textMonitor;
    iface::ObservableMonitor* m_avatarMonitor;
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
