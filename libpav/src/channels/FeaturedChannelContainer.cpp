#include "pavui/channels/FeaturedChannelContainer.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "platform/rillwork/ImageView.h"

namespace pavui {

FeaturedChannelContainer::FeaturedChannelContainer(QSharedPointer<AllServices> services)
    : m_services(std::move(services)),
      m_monitor(iface::ObservableMonitor::create([this] { updateImage(); }, this,
                                                 QStringLiteral("featuredChannelImage"), false)) {}

void FeaturedChannelContainer::show(const QString& channelUri, wm::rillwork::ImageView* image) {
    m_image = image;
    m_channelUri = channelUri;
    m_monitor->evaluate();
}

void FeaturedChannelContainer::updateImage() {
    if (!m_image || !m_services) return;
    if (const pav::ChannelImageManager::ImagePtr image =
            m_services->pavServices()->channelImageManager()->channelImage(m_channelUri))
        m_image->setImage(*image);
}

}  // namespace pavui
