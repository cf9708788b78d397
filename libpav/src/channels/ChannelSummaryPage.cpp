#include "pavui/channels/ChannelSummaryPage.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/channels/ChannelChatListPage.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChannelStatsPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/channelControls.h"
#include "pavui/channels/channelCounts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_pictureSize = 720;

}  // namespace

ChannelSummaryPage::ChannelSummaryPage(const QString& channelUri, const PageContext& context,
                                       QSharedPointer<NavigationCallbacks> callbacks)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_callbacks(std::move(callbacks)),
      m_channelUri(channelUri) {
    const QSharedPointer<pav::ChannelManager> channels = prv_channels();
    if (channels) m_posts = iface::ObservableList<pav::ChannelPost>(channels->refreshChannel(m_channelUri).data());
    m_pictureMonitor = new iface::ObservableMonitor([this] { prv_pictureStep(); }, this,
                                                    QStringLiteral("channelSummaryPicture"), false);
    if (QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("ChannelSummaryPage.qml"), this)) {
        document->setContextProperty(QStringLiteral("channelManager"), channels.data());
        m_page = document->createRootObject<Page>();
    }
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelSummaryPage: no page";
        return;
    }
    m_page->setProperty("channelUri", m_channelUri);
    if (auto* banner = m_page->findChild<Container*>(QStringLiteral("channelProfileBanner")))
        banner->add(new ChannelProfileBanner(
            PageContext{Activity::navigationContext(), Activity::activityContext(), m_services}, m_channelUri));
    m_timelineTile = m_page->findChild<Container*>(QStringLiteral("channelLiveTileTimeline"));
    m_chatTile = m_page->findChild<Container*>(QStringLiteral("channelLiveTileChat"));
    m_statsTile = m_page->findChild<Container*>(QStringLiteral("channelLiveTileStats"));
    channelPage::tapTo(m_timelineTile, this, &ChannelSummaryPage::openTimelinePage);
    channelPage::tapTo(m_statsTile, this, &ChannelSummaryPage::openStatsPage);
    // The chat tile opens the channel's chats.
    channelPage::tapTo(m_chatTile, this, &ChannelSummaryPage::openChatListPage);
    channelPage::triggerTo(m_page->findChild<QObject*>(QStringLiteral("channelSettingsAction")), this,
                           &ChannelSummaryPage::showChannelSettings);
    channelPage::triggerTo(m_page->findChild<QObject*>(QStringLiteral("inviteAction")), this,
                           &ChannelSummaryPage::invitePavContact);

    m_removeAction = m_page->findChild<DeleteActionItem*>(QStringLiteral("deleteChannelAction"));
    if (m_removeAction) connect(m_removeAction, &DeleteActionItem::triggered, this, &ChannelSummaryPage::deleteChannel);
    iface::ObservableMonitor::create([this] { prv_lastPostStep(); }, this, QStringLiteral("channelSummaryLastPost"),
                                     true);
    iface::ObservableMonitor::create([this] { prv_titleStep(); }, this, QStringLiteral("channelSummaryTitle"), true);
    if (channels) {
        connect(channels.data(), &pav::ChannelManager::statsUpdated, this, &ChannelSummaryPage::updateStatsValues);
        prv_requestStatistics();
    }
}

void ChannelSummaryPage::prv_requestStatistics() {
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels())
        channels->requestChannelStatistics(m_channelUri, pav::ChannelManager::LastDay, statisticsCookie());
}

ChannelSummaryPage::~ChannelSummaryPage() {
    m_inviteSheet.reset();
    channelPage::dropRemoval(m_removeAction);
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

QSharedPointer<pav::ChannelManager> ChannelSummaryPage::prv_channels() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    return pav ? pav->channelManager() : nullptr;
}

pav::ChannelPost ChannelSummaryPage::prv_latestPost() const {
    return m_posts.data() && m_posts.size() > 0 ? m_posts.at(0) : pav::ChannelPost();
}

void ChannelSummaryPage::prv_lastPostStep() {
    const int count = m_posts.data() ? m_posts.size() : 0;
    if (!m_timelineTile) return;
    if (count > 0) {
        const pav::ChannelPost post = prv_latestPost();
        if (!post.imageUrlForSize(st_pictureSize).isEmpty()) {
            m_pictureMonitor->evaluate();
        } else {
            m_pictureMonitor->stop();
            m_timelineTile->setProperty("lastPostImage", QVariant::fromValue(Image()));
        }
        m_timelineTile->setProperty("lastPostTitle", post.title());
        m_timelineTile->setProperty("lastPostContent", post.content());
    }
    m_timelineTile->setProperty("nbUpdates", count);
    // The statistics tile counts the channel's posts too: a post added or removed since they were
    // asked for would leave the two tiles disagreeing.
    if (m_shownPosts >= 0 && count != m_shownPosts) prv_requestStatistics();
    m_shownPosts = count;
    m_timelineTile->setProperty("nbUpdatesText", channelCounts::posts(count));
}

void ChannelSummaryPage::prv_pictureStep() {
    if (!m_posts.data() || m_posts.size() == 0 || !m_timelineTile) return;
    const pav::ChannelPost post = prv_latestPost();
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const pav::ChannelImageManager::ImagePtr image = pav->channelImageManager()->postImage(
        post.channelUri().isEmpty() ? m_channelUri : post.channelUri(), post.id(), st_pictureSize);
    m_timelineTile->setProperty("lastPostImage", QVariant::fromValue(image ? *image : Image()));
}

void ChannelSummaryPage::prv_titleStep() {
    const QSharedPointer<pav::ChannelManager> channels = prv_channels();
    if (AbstractActionItem* remove = m_removeAction) {
        const pav::Channel channel = channels ? channels->channel(m_channelUri) : pav::Channel();
        const bool owner = channel.fields().isOwner;
        remove->setTitle(owner ? tr("Delete") : tr("Unsubscribe"));
        channelPage::offerRemoval(m_page, remove, channel);
    }
    LocaleManager::trackLocale();
}

void ChannelSummaryPage::openTimelinePage() {
    PAV_USER_EVENT("openTimelinePage");
    if (!navigationContext() || !m_page) return;
    navigationContext()->push(
        new ChannelTimelinePage(m_page->property("channelUri").toString(), pageContext(m_services), m_callbacks), true);
}

void ChannelSummaryPage::openChatListPage() {
    PAV_USER_EVENT("openChatListPage");
    if (!navigationContext() || !m_page) return;
    navigationContext()->push(
        new ChannelChatListPage(m_page->property("channelUri").toString(), pageContext(m_services), m_callbacks), true);
}

void ChannelSummaryPage::showChannelSettings() {
    PAV_USER_EVENT("showChannelSettings");
    if (navigationContext())
        navigationContext()->push(new ChannelSettingsPage(m_channelUri, pageContext(m_services)), true);
}

void ChannelSummaryPage::deleteChannel() {
    PAV_USER_EVENT("deleteChannel");
    if (const QSharedPointer<pav::ChannelManager> channels = prv_channels()) channels->leaveChannel(m_channelUri);
    finish();
}

void ChannelSummaryPage::invitePavContact() {
    PAV_USER_EVENT("invitePavContact");
    if (!m_callbacks || !m_callbacks->openChannelComposeInvite) return;
    m_inviteSheet.reset(m_callbacks->openChannelComposeInvite(
                            pageContext(m_services), {m_channelUri, {this, &ChannelSummaryPage::onInviteClosed}}),
                        &QObject::deleteLater);
}

void ChannelSummaryPage::onInviteClosed() {
    PAV_USER_EVENT("onInviteClosed");
    m_inviteSheet.reset();
}

void ChannelSummaryPage::openStatsPage() {
    PAV_USER_EVENT("openStatsPage");
    if (!navigationContext() || !m_page) return;
    navigationContext()->push(
        new ChannelStatsPage(m_page->property("channelUri").toString(), pageContext(m_services), m_statistics), true);
}

void ChannelSummaryPage::updateStatsValues(QString cookie, QHash<QString, int> statistics) {
    if (cookie != statisticsCookie()) return;
    m_statistics = statistics;
    if (!m_statsTile) return;
    m_statsTile->setProperty("subscribers_val", statistics.value(QStringLiteral("SUBSCRIBE_COUNT"), 0));
    m_statsTile->setProperty("posts_val", statistics.value(QStringLiteral("POST_COUNT"), 0));
    m_statsTile->setProperty("visitcount_val", statistics.value(QStringLiteral("VISIT_COUNT"), 0));
}

}  // namespace pavui
