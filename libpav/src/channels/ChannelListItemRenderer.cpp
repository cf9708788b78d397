#include "pavui/channels/ChannelListItemRenderer.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"

namespace pavui {

ChannelListItemRenderer::ChannelListItemRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services)
    : RowRenderer(item),
      m_item(item),
      m_services(std::move(services)),
      m_pictureMonitor(pro_monitor([this] { prv_updatePicture(); })) {}

void ChannelListItemRenderer::setData(const QVariant& data) {
    const pav::Channel channel = iface::MapUtil::variantTo<pav::Channel>(data);
    if (channel != m_channel) m_channel = channel;
    m_item->setTitle(m_channel.fields().displayName);
    m_item->setDescription(m_channel.fields().description, false);
    m_pictureMonitor->evaluate();
}

void ChannelListItemRenderer::prv_updatePicture() {
    const auto picture = m_services->pavServices()->channelImageManager()->channelImage(m_channel.uri());
    m_item->setImage(picture ? *picture : wm::rillwork::Image());
}

}  // namespace pavui
