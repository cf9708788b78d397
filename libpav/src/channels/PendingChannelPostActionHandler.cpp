#include "pavui/channels/PendingChannelPostActionHandler.h"

#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/PendingChannelPostRenderer.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {

namespace {
const char* const st_copyAction = "copyMessageAction";
const char* const st_deleteAction = "deleteChannelPostAction";

}  // namespace

PendingChannelPostActionHandler::PendingChannelPostActionHandler(ChannelPostListItem* item, const PageContext& context)
    : RowActionHandler(item),
      m_item(item),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {
    if (!m_item) return;
    m_highlight = m_item->findChild<wm::rillwork::Container*>(QStringLiteral("messageHighlight"));
}

PendingChannelPostActionHandler::~PendingChannelPostActionHandler() = default;

void PendingChannelPostActionHandler::setData(const QVariant& value) {
    m_post = PendingChannelPostRenderer::pendingPostOf(value);
    updateTitles();
}

void PendingChannelPostActionHandler::writeTitles() {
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
    pro_buildMenu({
        {st_copyAction, "asset:///images/ic_copy.png", &PendingChannelPostActionHandler::onCopyMessageClicked},
        {st_deleteAction, nullptr, &PendingChannelPostActionHandler::handleDeletePendingChannelPost, Action::Delete},
    });
    updateTitles();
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
