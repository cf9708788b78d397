// The long-press menu of a channel row or cell: "Channel Settings" for the owner, "Delete <name>"
// for an owned channel whose creation failed, "Leave Channel" for a followed one. The menu is built
// when first shown and built again when the recycled item shows a channel that needs other actions.
#ifndef PAVUI_CHANNELLISTITEMACTIONHANDLER_H
#define PAVUI_CHANNELLISTITEMACTIONHANDLER_H

#include "pav/Channel.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/RowActionHandler.h"
#include "platform/rillwork/Events.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace wm::rillwork {
class Control;
class ContextMenuShowingEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ChannelListItemActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    ChannelListItemActionHandler(wm::rillwork::Control* item, const PageContext& context);
    ~ChannelListItemActionHandler() override;

    void setData(const QVariant& data);

public slots:
    void handleDeleteChannel();
    void handleEditSettings();
    void handleViewProfileClicked();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type type) override;

private:
    void writeTitles() override;
    // The actions the channel's menu holds: edit for the owner, delete unless an owned channel was created.
    static int prv_menuShape(const pav::Channel& channel);

    wm::rillwork::Control* m_item;
    pav::Channel m_channel;
    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    // The shape of the menu built, -1 while none is.
    int m_builtShape = -1;
};

}  // namespace pavui

#endif
