// The context menu of a comment row: flag the comment (only noted in the log). A child of its row,
// named "channelPostCommentHandler" by the list's provider. UI thread only.
#ifndef PAVUI_CHANNELPOSTCOMMENTACTIONHANDLER_H
#define PAVUI_CHANNELPOSTCOMMENTACTIONHANDLER_H

#include "pav/ChannelPostComment.h"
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
class ChannelPostCommentListItem;

class ChannelPostCommentActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    ChannelPostCommentActionHandler(ChannelPostCommentListItem* item, const PageContext& context);
    ~ChannelPostCommentActionHandler() override;

    void setData(const QVariant& value);

public slots:
    void handleDeleteChannelPostComment();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) override;
    void onFlagCommentClicked();

private:
    void writeTitles() override;
    ChannelPostCommentListItem* prv_item() const;

    pav::ChannelPostComment m_comment;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Container> m_highlight;
};

}  // namespace pavui

#endif
