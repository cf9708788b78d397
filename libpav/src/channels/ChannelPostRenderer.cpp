#include "pavui/channels/ChannelPostRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/channelCounts.h"

namespace pavui {

namespace {
const int st_timeStyle = 5;
const int st_pictureSize = 720;
}  // namespace

ChannelPostRenderer::ChannelPostRenderer(ChannelPostListItem* item, QSharedPointer<AllServices> services)
    : RowRenderer(item), m_services(std::move(services)) {
    m_pictureMonitor = pro_monitor([this] { prv_updatePicture(); });
    m_countersMonitor = pro_monitor([this] { prv_updateCounters(); });
    m_commentsMonitor = pro_monitor([this] { prv_updateCommentsFlag(); });
}

ChannelPostRenderer::~ChannelPostRenderer() = default;

ChannelPostListItem* ChannelPostRenderer::prv_item() const { return qobject_cast<ChannelPostListItem*>(parent()); }

void ChannelPostRenderer::render(const QVariant& value) {
    ChannelPostListItem* item = prv_item();
    if (!item) return;
    const ChannelPostElement element = ChannelPostElement::fromVariant(value);
    m_channelUri = element.channelUri;
    m_post = element.post;
    item->setChannelUri(m_channelUri);
    item->setId(m_post.id());
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    item->setRowProperty("titleText", m_post.title());
    item->setRowProperty("postText", m_post.content());
    item->setRowProperty("hyped", m_post.hyped());
    item->setRowProperty("isOwner", channels->channel(m_channelUri).fields().isOwner);
    m_countersMonitor->evaluate();
    if (!m_post.imageUrlForSize(st_pictureSize).isEmpty()) {
        m_pictureMonitor->evaluate();
    } else {
        m_pictureMonitor->stop();
        item->clearPicture();
    }
    m_commentsMonitor->evaluate();
}

void ChannelPostRenderer::prv_updatePicture() {
    ChannelPostListItem* item = prv_item();
    if (!item) return;
    const pav::ChannelImageManager::ImagePtr picture =
        m_services->pavServices()->channelImageManager()->postImage(m_channelUri, m_post.id(), st_pictureSize);
    item->showPicture(picture ? *picture : wm::rillwork::Image());
}

void ChannelPostRenderer::prv_updateCounters() {
    ChannelPostListItem* item = prv_item();
    if (!item) return;
    item->setRowProperty("timeText", m_services->uiServices()->timestampManager()->formatRelativeTime(
                                         m_post.timePosted(), st_timeStyle));
    item->setRowProperty("commentCount", channelCounts::comments(m_post.commentCount()));
    item->setRowProperty("readCount", channelCounts::reads(m_post.readCount()));
    item->setRowProperty("likeCount", channelCounts::hypes(m_post.likeCount()));
    LocaleManager::trackLocale();
}

void ChannelPostRenderer::prv_updateCommentsFlag() {
    ChannelPostListItem* item = prv_item();
    if (!item) return;
    item->setRowProperty("commentsEnabled",
                         m_services->pavServices()->channelManager()->channel(m_channelUri).fields().commentsEnabled);
}

}  // namespace pavui
