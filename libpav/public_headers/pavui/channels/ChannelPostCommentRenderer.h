// Fills a comment row from its pavui::ChannelPostCommentElement: the comment, its time, and the
// writer's name and picture (the channel's own for the owner's comments), kept current through
// monitors. A child of its row; UI thread only.
#ifndef PAVUI_CHANNELPOSTCOMMENTRENDERER_H
#define PAVUI_CHANNELPOSTCOMMENTRENDERER_H

#include "pav/ChannelPostComment.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class ChannelPostCommentListItem;
struct ChannelPostCommentElement;

class ChannelPostCommentRenderer : public RowRenderer {
    Q_OBJECT
public:
    ChannelPostCommentRenderer(ChannelPostCommentListItem* item, QSharedPointer<AllServices> services);
    ~ChannelPostCommentRenderer() override;

    // The row's update function.
    void render(const QVariant& value);

    // The element a variant holds; the default element for another type.
    static ChannelPostCommentElement elementOf(const QVariant& value);

private:
    void prv_updateAvatar();
    void prv_updateTexts();
    ChannelPostCommentListItem* prv_item() const;

    pav::ChannelPostComment m_comment;
    QString m_channelUri;
    iface::ObservableMonitor* m_avatarMonitor;
    iface::ObservableMonitor* m_textsMonitor;
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
