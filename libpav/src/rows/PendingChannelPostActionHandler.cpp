#include "pavui/PendingChannelPostActionHandler.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChannelPostListItem.h"
#include "pavui/CopyUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/PendingChannelPostRenderer.h"
#include "pavui/channelPageParts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {

namespace {
const char* const st_copyAction = "copyMessageAction";
const char* const st_deleteAction = "deleteChannelPostAction";

}  // namespace

PendingChannelPostActionHandler::PendingChannelPostActionHandler(ChannelPostListItem* item,
                                                                 QSharedPointer<AllServices> services,
                                                                 SpNavigationContext navigationContext,
                                                                 SpActivityContext activityContext)
    : QObject(item),
      m_item(item),
      m_services(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)) {
    m_actionTextsMonitor = new iface::ObservableMonitor([this] { prv_updateActionTexts(); }, this, QString(), false);
    if (!m_item) return;
    m_highlight = m_item->findChild<wm::rillwork::Container*>(QStringLiteral("messageHighlight"));
    auto* menu = new wm::rillwork::ContextMenuHandler(m_item);
    connect(menu, &wm::rillwork::ContextMenuHandler::populating, this,
            &PendingChannelPostActionHandler::onContextMenuShowing);
    connect(menu, &wm::rillwork::ContextMenuHandler::visualStateChanged, this,
            &PendingChannelPostActionHandler::onVisualStateChanged);
    m_item->setContextMenuHandler(menu);
}

PendingChannelPostActionHandler::~PendingChannelPostActionHandler() = default;

void PendingChannelPostActionHandler::setData(const QVariant& value) {
    m_post = PendingChannelPostRenderer::pendingPostOf(value);
    m_actionTextsMonitor->evaluate();
}

void PendingChannelPostActionHandler::prv_updateActionTexts() {
    LocaleManager::trackLocale();
    if (!m_item || m_item->actionSetCount() == 0) return;
    if (auto* copy = m_item->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_copyAction)))
        copy->setTitle(tr("Copy Post"));
    if (auto* remove = m_item->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_deleteAction)))
        remove->setTitle(tr("Delete Post"));
    m_item->actionSetAt(0)->setTitle(m_post.title());
}

void PendingChannelPostActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    if (!m_item) return;
    if (m_item->actionSetCount() == 0) {
        auto* set = new wm::rillwork::ActionSet;
        auto* copy = new wm::rillwork::ActionItem(set);
        copy->setObjectName(QLatin1String(st_copyAction));
        copy->setImageSource(QUrl(QStringLiteral("asset:///images/ic_copy.png")));
        connect(copy, &wm::rillwork::AbstractActionItem::triggered, this,
                &PendingChannelPostActionHandler::onCopyMessageClicked);
        set->add(copy);
        auto* remove = new wm::rillwork::DeleteActionItem(set);
        remove->setObjectName(QLatin1String(st_deleteAction));
        connect(remove, &wm::rillwork::AbstractActionItem::triggered, this,
                &PendingChannelPostActionHandler::handleDeletePendingChannelPost);
        set->add(remove);
        m_item->addActionSet(set);
    }
    m_actionTextsMonitor->evaluate();
}

void PendingChannelPostActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    PAV_USER_EVENT("onVisualStateChanged");
    channelPage::followContextMenu(m_highlight, state);
}

void PendingChannelPostActionHandler::onCopyMessageClicked() {
    PAV_USER_EVENT("onCopyMessageClicked");
    CopyUtil::copyMessage(m_post.content());
}

void PendingChannelPostActionHandler::handleDeletePendingChannelPost() {
    PAV_USER_EVENT("handleDeletePendingChannelPost");
    m_services->pavServices()->channelManager()->removePendingPost(m_post.id());
}

}  // namespace pavui
