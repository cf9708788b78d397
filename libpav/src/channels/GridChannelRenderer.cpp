#include "pavui/channels/GridChannelRenderer.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingGridListItem.h"

namespace pavui {

GridChannelRenderer::GridChannelRenderer(HighlightingGridListItem* cell, QSharedPointer<AllServices> services)
    : RowRenderer(cell),
      m_cell(cell),
      m_services(std::move(services)),
      m_imageMonitor(pro_monitor([this] { updateImage(); })) {}

void GridChannelRenderer::setData(const QVariant& element) {
    const pav::Channel channel = iface::MapUtil::variantTo<pav::Channel>(element);
    if (channel != m_channel) m_channel = channel;
    const pav::ChannelFields& fields = m_channel.fields();
    m_cell->setTitleBold(fields.isNewPushedChannel);
    m_cell->setTitle(fields.displayName);
    if (!fields.isOwner)
        m_cell->setSplat(fields.hasNewPost ? QUrl(QStringLiteral("asset:///images/splat54x54.png")) : QUrl());
    switch (m_channel.status()) {
    case pav::ChannelCreationStatus::Pending: m_cell->showPending(); break;
    case pav::ChannelCreationStatus::Failed: m_cell->showError(); break;
    default: m_cell->clearOverlay(); break;
    }
    m_imageMonitor->evaluate();
}

void GridChannelRenderer::updateImage() {
    const auto image = m_services->pavServices()->channelImageManager()->channelImage(m_channel.uri());
    if (image && !image->isNull()) m_cell->setImage(*image);
}

}  // namespace pavui
