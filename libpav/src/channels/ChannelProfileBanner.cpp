#include "pavui/channels/ChannelProfileBanner.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/EditChannel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"

namespace pavui {

ChannelProfileBanner::ChannelProfileBanner(const PageContext& context, const QString& channelUri, QObject* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_channelUri(channelUri) {
    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), false);
    m_profileBanner->setObjectName(QStringLiteral("channelProfileBanner"));
    // The inner banner shows the channel, never the local user: its own refresh goes.
    qDeleteAll(m_profileBanner->findChildren<iface::ObservableMonitor*>(QString(), Qt::FindDirectChildrenOnly));
    auto* root = new wm::rillwork::Container;
    root->setLayout(new wm::rillwork::DockLayout);
    root->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    root->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
    root->add(m_profileBanner);
    auto* tap = new wm::rillwork::TapHandler(root);
    connect(tap, &wm::rillwork::TapHandler::tapped, this, &ChannelProfileBanner::onViewProfile);
    root->addGestureHandler(tap);
    setRoot(root);
    new iface::ObservableMonitor([this] { prv_update(); }, this, QStringLiteral("ChannelProfileBanner"));
    // Apart: a picture that loads later changes the picture alone, not texts others set since.
    new iface::ObservableMonitor([this] { prv_updateAvatar(); }, this, QStringLiteral("ChannelProfileBannerAvatar"));
}

ChannelProfileBanner::~ChannelProfileBanner() = default;

void ChannelProfileBanner::prv_update() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const pav::Channel record = pav->channelManager()->channel(m_channelUri);
    const pav::ChannelFields& channel = record.fields();
    if (!m_profileBanner) return;
    if (auto* name = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("name")))
        name->setText(record.name());
    if (auto* description = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("description")))
        description->setText(channel.customStatus);
}

void ChannelProfileBanner::prv_updateAvatar() {
    AnimatedImageView* avatar = m_profileBanner ? m_profileBanner->avatar() : nullptr;
    if (!avatar) return;
    const auto picture = m_services->pavServices()->channelImageManager()->channelImage(m_channelUri);
    if (picture) avatar->setImage(*picture);
    avatar->startAnimation();
}

void ChannelProfileBanner::onViewProfile() {
    PAV_USER_EVENT("onViewProfile");
    if (!m_navigationContext) return;
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    if (channel.fields().isOwner)
        m_navigationContext->push(
            new EditChannel(PageContext{m_navigationContext, m_activityContext, m_services}, m_channelUri), true);
    else if (channel.fields().isSubscriber)
        m_navigationContext->push(
            new ChannelProfilePage(m_channelUri, PageContext{m_navigationContext, m_activityContext, m_services}, {}),
            true);
}

}  // namespace pavui
