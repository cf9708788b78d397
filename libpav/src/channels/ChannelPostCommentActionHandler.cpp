#include "pavui/channels/ChannelPostCommentActionHandler.h"

#include "pav/Log.h"
#include "pavui/LocaleManager.h"
#include "pavui/channels/ChannelPostCommentElement.h"
#include "pavui/channels/ChannelPostCommentListItem.h"
#include "pavui/channels/ChannelPostCommentRenderer.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {

namespace {

const char* const st_flagAction = "flagCommentAction";

}  // namespace

ChannelPostCommentActionHandler::ChannelPostCommentActionHandler(ChannelPostCommentListItem* item,
                                                                 const PageContext& context)
    : RowActionHandler(item),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {
    if (!item) return;
    if (item->root()) m_highlight = item->root()->findChild<wm::rillwork::Container*>(QStringLiteral("highlight"));
}

ChannelPostCommentActionHandler::~ChannelPostCommentActionHandler() = default;

ChannelPostCommentListItem* ChannelPostCommentActionHandler::prv_item() const {
    return qobject_cast<ChannelPostCommentListItem*>(parent());
}

void ChannelPostCommentActionHandler::setData(const QVariant& value) {
    m_comment = ChannelPostCommentRenderer::elementOf(value).comment;
    updateTitles();
}

void ChannelPostCommentActionHandler::writeTitles() {
    LocaleManager::trackLocale();
    ChannelPostCommentListItem* item = prv_item();
    if (!item || item->actionSetCount() == 0) return;
    if (auto* flag = item->findChild<wm::rillwork::ActionItem*>(QLatin1String(st_flagAction)))
        flag->setTitle(tr("Flag Comment"));
    wm::rillwork::ActionSet* set = item->actionSetAt(0);
    set->setTitle(m_comment.displayName());
    set->setSubtitle(m_comment.content());
}

void ChannelPostCommentActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    ChannelPostCommentListItem* item = prv_item();
    if (!item) return;
    pro_buildMenu({{st_flagAction, "asset:///images/Channels/ic_flag.png",
                    &ChannelPostCommentActionHandler::onFlagCommentClicked}});
    updateTitles();
}

void ChannelPostCommentActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    PAV_USER_EVENT("onVisualStateChanged");
    channelPage::followContextMenu(m_highlight, state);
}

void ChannelPostCommentActionHandler::onFlagCommentClicked() { PAV_USER_EVENT("onFlagCommentClicked"); }

void ChannelPostCommentActionHandler::handleDeleteChannelPostComment() {
    PAV_USER_EVENT("handleDeleteChannelPostComment");
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("Delete comment post has not been implemented"), QUrl(),
                                           wm::system::SystemUiPosition::BottomCenter);
}

}  // namespace pavui
