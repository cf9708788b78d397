// A row of a channel's post list: title, text, picture, time and counters written on the row's
// document, with its hype, comment and cancel buttons. A renderer fills it; an action handler owns
// its context menu. UI thread only.
#ifndef PAVUI_CHANNELPOSTLISTITEM_H
#define PAVUI_CHANNELPOSTLISTITEM_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace pav {
class ChannelManager;
}

namespace pavui {

class ChannelPostListItem : public wm::rillwork::CustomControl, public wm::rillwork::ListItemListener {
    Q_OBJECT
public:
    using UpdateFunction = std::function<void(const QVariant&)>;

    explicit ChannelPostListItem(QSharedPointer<pav::ChannelManager> channelManager, QObject* parent = nullptr);
    ~ChannelPostListItem() override;

    void setUpdateFunction(UpdateFunction update) { m_update = std::move(update); }
    // Hands the value to the update function when one is set.
    void setData(const QVariant& value);

    // The post's or pending post's id, and its channel, as the renderer set them.
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    QString channelUri() const { return m_channelUri; }
    void setChannelUri(const QString& uri) { m_channelUri = uri; }

    // A property of the row's document.
    void setRowProperty(const char* name, const QVariant& value);
    QVariant rowProperty(const char* name) const;
    bool isOwner() const;

    // A square as wide as the display in "postImage"; a null picture clears.
    void showPicture(const wm::rillwork::Image& picture);
    void clearPicture();

    void select(bool) override {}
    void activate(bool) override {}
    void reset(bool, bool) override {}

signals:
    void commentClicked();

public slots:
    void handleHypeClicked();
    void handleCommentClicked();
    void handleCancelPendingPost();

private:
    UpdateFunction m_update;
    QSharedPointer<pav::ChannelManager> m_channelManager;
    QString m_id;
    QString m_channelUri;
};

}  // namespace pavui

#endif
