#include "pavui/channels/ChannelPostActionHandler.h"

#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {

namespace {

const char* const st_copyAction = "copyMessageAction";
const char* const st_deleteAction = "deleteChannelPostAction";

}  // namespace

ChannelPostActionHandler::ChannelPostActionHandler(ChannelPostListItem* item, const PageContext& context)
    : RowActionHandler(item),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {
    if (!item) return;
    if (item->root())
        m_highlight = item->root()->findChild<wm::rillwork::Container*>(QStringLiteral("messageHighlight"));
    connect(item, &ChannelPostListItem::commentClicked, this, &ChannelPostActionHandler::handleCommentClicked);
}

ChannelPostActionHandler::~ChannelPostActionHandler() = default;

ChannelPostListItem* ChannelPostActionHandler::prv_item() const { return qobject_cast<ChannelPostListItem*>(parent()); }

void ChannelPostActionHandler::setData(const QVariant& value) {
    const ChannelPostElement element = ChannelPostElement::fromVariant(value);
    m_post = element.post;
    m_channelUri = element.channelUri;
    // A reused row whose owner flag changed builds its menu again at the next opening.
    ChannelPostListItem* item = prv_item();
    if (item && item->actionSetCount() > 0 && item->isOwner() != m_menuForOwner) item->removeAllActionSets();
    updateTitles();
}

void ChannelPostActionHandler::writeTitles() {
    LocaleManager::trackLocale();
    ChannelPostListItem* item = prv_item();
    if (!item || item->actionSetCount() == 0) return;
    if (auto* copy = item->findChild<wm::rillwork::ActionItem*>(QLatin1String(st_copyAction)))
        copy->setTitle(tr("Copy Post"));
    if (item->isOwner())
        if (auto* remove = item->findChild<wm::rillwork::ActionItem*>(QLatin1String(st_deleteAction)))
            remove->setTitle(tr("Delete Post"));
    item->actionSetAt(0)->setTitle(m_post.title());
}

void ChannelPostActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    ChannelPostListItem* item = prv_item();
    if (!item) return;
    const bool owner = item->isOwner();
    if (!owner && !m_post.isRead())
        m_services->pavServices()->channelManager()->markPostsAsRead(m_channelUri, QStringList{m_post.id()});
    QVector<Action> actions{
        {st_copyAction, "asset:///images/ic_copy.png", &ChannelPostActionHandler::onCopyMessageClicked}};
    if (owner)
        actions.append({st_deleteAction, nullptr, &ChannelPostActionHandler::handleDeleteChannelPost, Action::Delete});
    if (pro_buildMenu(actions)) m_menuForOwner = owner;
    updateTitles();
}

void ChannelPostActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    PAV_USER_EVENT("onVisualStateChanged");
    channelPage::followContextMenu(m_highlight, state);
}

void ChannelPostActionHandler::onCopyMessageClicked() {
    PAV_USER_EVENT("onCopyMessageClicked");
    CopyUtil::copyMessage(m_post.content());
}

void ChannelPostActionHandler::handleDeleteChannelPost() {
    PAV_USER_EVENT("handleDeleteChannelPost");
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    const QString channelUri = m_channelUri;
    const QString postId = m_post.id();
    new OkCancelDialog(tr("Delete Post"),
                       tr("No subscribers will be able to view the post. This action cannot be undone."), tr("Cancel"),
                       tr("Delete"),
                       [channels, channelUri, postId] { channels->deleteChannelPost(channelUri, postId); });
}

void ChannelPostActionHandler::handleCommentClicked() {
    PAV_USER_EVENT("handleCommentClicked");
    if (!m_navigationContext) return;
    auto* page = new ChannelViewPostPage(m_post.id(), m_channelUri,
                                         PageContext{m_navigationContext, m_activityContext, m_services});
    m_navigationContext->push(page, true);
    page->focusCommentInput();
}

}  // namespace pavui
