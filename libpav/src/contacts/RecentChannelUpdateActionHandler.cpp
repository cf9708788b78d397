#include "pavui/contacts/RecentChannelUpdateActionHandler.h"

#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/Activity.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {
namespace {}  // namespace

RecentChannelUpdateActionHandler::RecentChannelUpdateActionHandler(HighlightingListItem* item,
                                                                   const PageContext& context,
                                                                   NavigationCallbacks callbacks,
                                                                   FeedPageOpeners openers)
    : RowActionHandler(item),
      m_item(item),
      m_activityContext(context.activity),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_callbacks(std::move(callbacks)),
      m_openers(std::move(openers)) {
    setObjectName(QStringLiteral("actionHandler"));
}

RecentChannelUpdateActionHandler::~RecentChannelUpdateActionHandler() = default;

void RecentChannelUpdateActionHandler::writeTitles() {
    LocaleManager::trackLocale();
    if (m_item->actionSetCount() == 0) return;
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_post.channelUri());
    m_item->actionSetAt(0)->setTitle(channel.fields().displayName);
    const auto title = [this](const char* objectName, const QString& text) {
        if (auto* action = m_item->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(objectName)))
            action->setTitle(text);
    };
    title("openChannelPost", tr("View Post"));
    title("openChannel", tr("View Channel"));
}

void RecentChannelUpdateActionHandler::openPost(const pav::ChannelPost& post, const FeedPageOpeners& openers,
                                                const PageContext& context) {
    const QSharedPointer<pav::ChannelManager> channels = context.services->pavServices()->channelManager();
    const pav::Channel channel = channels->channel(post.channelUri());
    if (!channel.fields().isOwner && !post.isRead()) channels->markPostsAsRead(post.channelUri(), {post.id()});
    if (!openers.channelPostPage) {
        PAV_LOG(pav::LogFilter::Warning) << "No channel post page to open";
        return;
    }
    context.navigation->push(openers.channelPostPage(context, {post.id(), post.channelUri()}), true);
}

void RecentChannelUpdateActionHandler::handleOpenChannelPost() {
    PAV_USER_EVENT("openChannelPost");
    openPost(m_post, m_openers, PageContext{m_navigationContext, m_activityContext, m_services});
}

void RecentChannelUpdateActionHandler::handleOpenChannel() {
    PAV_USER_EVENT("openChannel");
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_post.channelUri());
    if (channel.uri().isEmpty()) return;
    if (!m_openers.channelPage) {
        PAV_LOG(pav::LogFilter::Warning) << "No channel page to open";
        return;
    }
    m_navigationContext->push(m_openers.channelPage(PageContext{m_navigationContext, m_activityContext, m_services},
                                                    {channel.uri(), channel.fields().isOwner, m_callbacks}),
                              true);
}

void RecentChannelUpdateActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    pro_buildMenu({
        {"openChannelPost", "asset:///images/ic_view_post.png",
         &RecentChannelUpdateActionHandler::handleOpenChannelPost},
        {"openChannel", "asset:///images/ic_view_channel.png", &RecentChannelUpdateActionHandler::handleOpenChannel},
    });
    updateTitles();
}

}  // namespace pavui
