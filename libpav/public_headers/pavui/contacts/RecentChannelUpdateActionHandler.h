// The context menu and actions of a channel post in the updates feed: view the post (marking it
// read when it is unread in a channel the user does not own) and view the channel. A child of its
// row named "actionHandler".
#ifndef PAVUI_RECENTCHANNELUPDATEACTIONHANDLER_H
#define PAVUI_RECENTCHANNELUPDATEACTIONHANDLER_H

#include "pav/ChannelPost.h"
#include "pavui/ActivityContext.h"
#include "pavui/FeedPageOpeners.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/RowActionHandler.h"

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ContextMenuShowingEvent;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class RecentChannelUpdateActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    RecentChannelUpdateActionHandler(HighlightingListItem* item, const PageContext& context,
                                     NavigationCallbacks callbacks, FeedPageOpeners openers);
    ~RecentChannelUpdateActionHandler() override;

    const pav::ChannelPost& post() const { return m_post; }
    void setPost(const pav::ChannelPost& post) { m_post = post; }

    // The post's page, after marking an unread post of a channel the user does not own as read.
    static void openPost(const pav::ChannelPost& post, const FeedPageOpeners& openers, const PageContext& context);

public slots:
    void handleOpenChannelPost();
    void handleOpenChannel();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;

private:
    void writeTitles() override;

    HighlightingListItem* m_item;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    pav::ChannelPost m_post;
    NavigationCallbacks m_callbacks;
    FeedPageOpeners m_openers;
};

}  // namespace pavui

#endif
