// The context menu and actions of a group's update in the updates feed: open the group and hide
// the group's updates (with an undo toast). A child of its row named "actionHandler".
#ifndef PAVUI_GROUPTIMELINEUPDATEELEMENTACTIONHANDLER_H
#define PAVUI_GROUPTIMELINEUPDATEELEMENTACTIONHANDLER_H

#include "pav/GroupTimelineUpdateElement.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileViewCallbacks.h"
#include "pavui/RowActionHandler.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QSharedPointer>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class ContextMenuShowingEvent;
class Control;
}  // namespace wm::rillwork

namespace pavui {

class GroupTimelineUpdateElementActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    GroupTimelineUpdateElementActionHandler(wm::rillwork::Control* item, SpActivityContext activityContext,
                                            SpNavigationContext navigationContext,
                                            QSharedPointer<pav::GroupManager> groupManager,
                                            ProfileViewCallbacks::OpenGroup openGroup);
    ~GroupTimelineUpdateElementActionHandler() override;

    const pav::GroupTimelineUpdateElement& update() const { return m_update; }
    void setUpdate(const pav::GroupTimelineUpdateElement& update) { m_update = update; }

public slots:
    void handleOpenGroup();
    void handleIgnoreGroupUpdate();
    void handleUndoIgnoreGroupUpdate(wm::system::SystemUiResult::Type type);
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;

private:
    void writeTitles() override;

    SpActivityContext m_activityContext;
    SpNavigationContext m_navigationContext;
    QSharedPointer<pav::GroupManager> m_groupManager;
    pav::GroupTimelineUpdateElement m_update;
    ProfileViewCallbacks::OpenGroup m_openGroup;
    // The group the last toast may bring back; the row may show another update by then.
    QString m_hiddenGroupUri;
};

}  // namespace pavui

#endif
