// A comment row below a channel post: the writer's name and picture, the comment and its time,
// written on the row's document. A renderer fills it; an action handler owns its context menu.
// UI thread only.
#ifndef PAVUI_CHANNELPOSTCOMMENTLISTITEM_H
#define PAVUI_CHANNELPOSTCOMMENTLISTITEM_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QVariant>

#include <functional>

namespace pavui {

class ChannelPostCommentListItem : public wm::rillwork::CustomControl, public wm::rillwork::ListItemListener {
    Q_OBJECT
public:
    using UpdateFunction = std::function<void(const QVariant&)>;

    explicit ChannelPostCommentListItem(QObject* parent = nullptr);
    ~ChannelPostCommentListItem() override;

    void setUpdateFunction(UpdateFunction update) { m_update = std::move(update); }
    // Hands the value to the update function when one is set.
    void setData(const QVariant& value);

    void setRowProperty(const char* name, const QVariant& value);
    // "avatar" shows the picture; a null picture resets it.
    void showAvatar(const wm::rillwork::Image& picture);

    void select(bool) override {}
    void activate(bool) override {}
    void reset(bool, bool) override {}

private:
    UpdateFunction m_update;
};

}  // namespace pavui

#endif
