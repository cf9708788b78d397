#include "pavui/GroupTimelineUpdateElementActionHandler.h"

#include "iface/ObservableMonitor.h"
#include "pav/Group.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/GroupRecentUpdateUtil.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {
GroupTimelineUpdateElementActionHandler::GroupTimelineUpdateElementActionHandler(
    wm::rillwork::Control* item, SpActivityContext activityContext, SpNavigationContext navigationContext,
    QSharedPointer<pav::GroupManager> groupManager, ProfileViewCallbacks::OpenGroup openGroup)
    : QObject(item),
      m_activityContext(std::move(activityContext)),
      m_navigationContext(std::move(navigationContext)),
      m_groupManager(std::move(groupManager)),
      m_titleMonitor(iface::ObservableMonitor::create([this] { prv_updateTitles(); }, this, QString(), false)),
      m_openGroup(std::move(openGroup)) {
    setObjectName(QStringLiteral("actionHandler"));
    auto* handler = new wm::rillwork::ContextMenuHandler(item);
    connect(handler, SIGNAL(populating(wm::rillwork::ContextMenuShowingEvent*)), this,
            SLOT(onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*)));
    item->setContextMenuHandler(handler);
}

GroupTimelineUpdateElementActionHandler::~GroupTimelineUpdateElementActionHandler() = default;

wm::rillwork::Control* GroupTimelineUpdateElementActionHandler::prv_item() const {
    return static_cast<wm::rillwork::Control*>(parent());
}

void GroupTimelineUpdateElementActionHandler::updateTitles() { m_titleMonitor->evaluate(); }

void GroupTimelineUpdateElementActionHandler::prv_updateTitles() {
    LocaleManager::trackLocale();
    wm::rillwork::Control* item = prv_item();
    if (item->actionSetCount() == 0) return;
    const QString groupName = m_groupManager->groupForUpdate(m_update.updateId()).name();
    wm::rillwork::ActionSet* set = item->actionSetAt(0);
    if (wm::rillwork::AbstractActionItem* open = set->at(0)) open->setTitle(tr("Open Group"));
    if (wm::rillwork::AbstractActionItem* hide = set->at(1)) hide->setTitle(tr("Hide Updates for %1").arg(groupName));
    set->setTitle(groupName);
    set->setSubtitle(GroupRecentUpdateUtil::updateText(m_update, m_groupManager, true));
}

void GroupTimelineUpdateElementActionHandler::handleOpenGroup() {
    PAV_USER_EVENT("openGroup");
    const QString groupUri = m_groupManager->groupForUpdate(m_update.updateId()).uri();
    if (m_openGroup) m_openGroup(m_navigationContext, groupUri);
}

void GroupTimelineUpdateElementActionHandler::handleIgnoreGroupUpdate() {
    PAV_USER_EVENT("ignoreGroupUpdate");
    const pav::Group group = m_groupManager->groupForUpdate(m_update.updateId());
    m_hiddenGroupUri = group.uri();
    m_groupManager->setIgnoreUpdatesForThisGroup(m_hiddenGroupUri, true);
    m_activityContext->showSystemToast(tr("Updates hidden for %1").arg(group.name()), QUrl(),
                                       wm::system::SystemUiPosition::BottomCenter, tr("Undo"), this,
                                       SLOT(handleUndoIgnoreGroupUpdate(wm::system::SystemUiResult::Type)),
                                       wm::system::SystemUiModality::Application);
}

void GroupTimelineUpdateElementActionHandler::handleUndoIgnoreGroupUpdate(wm::system::SystemUiResult::Type type) {
    PAV_USER_EVENT("handleUndoIgnoreGroupUpdate");
    if (type != wm::system::SystemUiResult::ButtonSelection) return;
    m_groupManager->setIgnoreUpdatesForThisGroup(m_hiddenGroupUri, false);
}

void GroupTimelineUpdateElementActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    wm::rillwork::Control* item = prv_item();
    if (item->actionSetCount() == 0) {
        auto* set = new wm::rillwork::ActionSet;
        auto* open = new wm::rillwork::ActionItem;
        open->setObjectName(QStringLiteral("openGroupAction"));
        open->setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/groups.png")));
        auto* ignore = new wm::rillwork::DeleteActionItem;
        ignore->setObjectName(QStringLiteral("ignoreUpdateAction"));
        connect(open, SIGNAL(triggered()), this, SLOT(handleOpenGroup()));
        connect(ignore, SIGNAL(triggered()), this, SLOT(handleIgnoreGroupUpdate()));
        set->add(open);
        set->add(ignore);
        item->addActionSet(set);
    }
    m_titleMonitor->evaluate();
}

}  // namespace pavui
