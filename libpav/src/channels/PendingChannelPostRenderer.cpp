#include "pavui/channels/PendingChannelPostRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/channelCounts.h"
#include "pavui/channels/channelErrorText.h"

namespace pavui {

namespace {
// The relative time style of pending posts.
const int st_timeStyle = 4;
}  // namespace

PendingChannelPostRenderer::PendingChannelPostRenderer(ChannelPostListItem* item, QSharedPointer<AllServices> services)
    : RowRenderer(item), m_item(item), m_services(std::move(services)) {
    m_pictureMonitor = pro_monitor([this] { prv_updatePicture(); });
    m_countersMonitor = pro_monitor([this] { prv_updateCounters(); });
    if (m_item) m_item->setRowProperty("isPending", true);
}

PendingChannelPostRenderer::~PendingChannelPostRenderer() = default;

pav::PendingChannelPost PendingChannelPostRenderer::pendingPostOf(const QVariant& value) {
    if (value.userType() == pav::metaTypeId<pav::PendingChannelPost>()) return value.value<pav::PendingChannelPost>();
    // The timeline's rows carry pending posts inside post elements.
    const ChannelPostElement element = ChannelPostElement::fromVariant(value);
    return element.isPending ? element.pendingPost : pav::PendingChannelPost();
}

void PendingChannelPostRenderer::render(const QVariant& value) {
    m_post = pendingPostOf(value);
    if (!m_item) return;
    m_item->setRowProperty("titleText", m_post.title());
    m_item->setRowProperty("postText", m_post.content());
    m_item->setRowProperty("failedPost", m_post.isFailed());
    m_item->setRowProperty("failureText", postFailureText(m_post.failureReason()));
    m_item->setId(m_post.id());
    m_item->setChannelUri(m_post.channelUri());
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_post.channelUri());
    m_item->setRowProperty("isOwner", channel.fields().isOwner);
    m_item->setRowProperty("commentsEnabled", channel.fields().commentsEnabled);
    m_countersMonitor->evaluate();
    if (!m_post.imagePath().isEmpty()) {
        m_pictureMonitor->evaluate();
    } else {
        m_pictureMonitor->stop();
        m_item->clearPicture();
    }
}

void PendingChannelPostRenderer::prv_updateCounters() {
    if (!m_item) return;
    m_item->setRowProperty(
        "timeText", m_services->uiServices()->timestampManager()->formatRelativeTime(m_post.timestamp(), st_timeStyle));
    // Not posted yet: nobody has seen it.
    m_item->setRowProperty("commentCount", channelCounts::comments(0));
    m_item->setRowProperty("readCount", channelCounts::reads(0));
    m_item->setRowProperty("likeCount", channelCounts::hypes(0));
    LocaleManager::trackLocale();
}

void PendingChannelPostRenderer::prv_updatePicture() {
    if (!m_item) return;
    const pav::ChannelImageManager::ImagePtr picture =
        m_services->pavServices()->channelImageManager()->pendingPostImage(m_post.id());
    if (picture)
        m_item->showPicture(*picture);
    else
        m_item->clearPicture();
}

}  // namespace pavui
