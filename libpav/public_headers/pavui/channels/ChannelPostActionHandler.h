// The context menu of a channel post row: copy the post, and for the channel's owner delete it.
// Opening the menu on another's unread post marks it read; the row's comment button opens the post
// page. A child of its row, named "actionHandler" by the list's provider. UI thread only.
#ifndef PAVUI_CHANNELPOSTACTIONHANDLER_H
#define PAVUI_CHANNELPOSTACTIONHANDLER_H

#include "pav/ChannelPost.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/RowActionHandler.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class AllServices;
class ChannelPostListItem;

class ChannelPostActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    ChannelPostActionHandler(ChannelPostListItem* item, const PageContext& context);
    ~ChannelPostActionHandler() override;

    void setData(const QVariant& value);

public slots:
    void handleDeleteChannelPost();
    void handleCommentClicked();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) override;
    void onCopyMessageClicked();

private:
    void writeTitles() override;
    ChannelPostListItem* prv_item() const;

    pav::ChannelPost m_post;
    QString m_channelUri;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Container> m_highlight;
    // Whether the built menu is an owner's (with the delete action).
    bool m_menuForOwner = false;
};

}  // namespace pavui

#endif
