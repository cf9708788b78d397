#include "pavui/channels/ChannelPostCommentRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPostCommentElement.h"
#include "pavui/channels/ChannelPostCommentListItem.h"

namespace pavui {

namespace {
const int st_timeStyle = 5;
}  // namespace

ChannelPostCommentRenderer::ChannelPostCommentRenderer(ChannelPostCommentListItem* item,
                                                       QSharedPointer<AllServices> services)
    : RowRenderer(item), m_services(std::move(services)) {
    m_avatarMonitor = pro_monitor([this] { prv_updateAvatar(); });
    m_textsMonitor = pro_monitor([this] { prv_updateTexts(); });
}

ChannelPostCommentRenderer::~ChannelPostCommentRenderer() = default;

ChannelPostCommentElement ChannelPostCommentRenderer::elementOf(const QVariant& value) {
    if (value.userType() != pav::metaTypeId<ChannelPostCommentElement>()) return ChannelPostCommentElement();
    return value.value<ChannelPostCommentElement>();
}

ChannelPostCommentListItem* ChannelPostCommentRenderer::prv_item() const {
    return qobject_cast<ChannelPostCommentListItem*>(parent());
}

void ChannelPostCommentRenderer::render(const QVariant& value) {
    ChannelPostCommentListItem* item = prv_item();
    if (!item) return;
    const ChannelPostCommentElement element = elementOf(value);
    m_comment = element.comment;
    m_channelUri = element.channelUri;
    item->setRowProperty("commentText", m_comment.content());
    m_textsMonitor->evaluate();
    m_avatarMonitor->evaluate();
}

void ChannelPostCommentRenderer::prv_updateTexts() {
    ChannelPostCommentListItem* item = prv_item();
    if (!item) return;
    item->setRowProperty("timeText", m_services->uiServices()->timestampManager()->formatRelativeTime(
                                         m_comment.timePosted(), st_timeStyle));
    QString name;
    if (m_comment.byOwner())
        name = m_services->pavServices()->channelManager()->channel(m_channelUri).fields().displayName;
    else
        name = m_comment.displayName().isEmpty() ? tr("Anonymous") : m_comment.displayName();
    item->setRowProperty("nameText", name);
    LocaleManager::trackLocale();
}

void ChannelPostCommentRenderer::prv_updateAvatar() {
    ChannelPostCommentListItem* item = prv_item();
    if (!item) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<wm::rillwork::Image> picture = m_comment.byOwner()
                                                            ? pav->channelImageManager()->channelImage(m_channelUri)
                                                            : pav->avatarManager()->getAvatar(m_comment.userUri());
    item->showAvatar(picture ? *picture : wm::rillwork::Image());
}

}  // namespace pavui
