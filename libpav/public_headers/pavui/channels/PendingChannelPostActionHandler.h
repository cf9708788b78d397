// The context menu of a pending post's row: copy the text, delete the post. UI thread only.
#ifndef PAVUI_PENDINGCHANNELPOSTACTIONHANDLER_H
#define PAVUI_PENDINGCHANNELPOSTACTIONHANDLER_H

#include "pav/PendingChannelPost.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/RowActionHandler.h"
#include "pavui/channels/ChannelPostListItem.h"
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

class PendingChannelPostActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    // A child of the row, which gets the context menu handler.
    PendingChannelPostActionHandler(ChannelPostListItem* item, const PageContext& context);
    ~PendingChannelPostActionHandler() override;

    void setData(const QVariant& value);
    pav::PendingChannelPost pendingPost() const { return m_post; }

public slots:
    void handleDeletePendingChannelPost();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) override;
    void onCopyMessageClicked();

private:
    void writeTitles() override;

    QPointer<ChannelPostListItem> m_item;
    pav::PendingChannelPost m_post;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Container> m_highlight;
};

}  // namespace pavui

#endif
