#include "pavui/channels/ExternalChannelPreview.h"

#include "iface/ObservableMonitor.h"
#include "pav/Channel.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

ExternalChannelPreview::ExternalChannelPreview(const QString& channelUri, const PageContext& context, int joinMethod)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_channelUri(channelUri),
      m_joinMethod(joinMethod) {
    QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("ExternalChannelPreview.qml"), this);
    m_page = document ? document->createRootObject<Page>() : nullptr;
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ExternalChannelPreview: no page";
        return;
    }
    channelPage::contactActionsTo(m_page.data(), this);
    channelPage::triggerTo(prv_child("joinAction"), this, &ExternalChannelPreview::handleJoinAction);
    m_map = new ChannelMapLoader(prv_child<ImageView>("mapImage"), this);
    iface::ObservableMonitor::create([this] { populate(); }, this, QStringLiteral("externalChannelPreview"), true);
}

ExternalChannelPreview::~ExternalChannelPreview() {
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

ExternalChannelPreview* ExternalChannelPreview::pushFromInvitation(const QString& channelUri,
                                                                   const PageContext& context) {
    if (!context.navigation) return nullptr;
    auto* preview = new ExternalChannelPreview(channelUri, context, pav::ChannelManager::SocialInvitation);
    context.navigation->push(preview, true);
    return preview;
}

template <class T>
T* ExternalChannelPreview::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

pav::Channel ExternalChannelPreview::prv_channel() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    return pav ? pav->channelManager()->channel(m_channelUri) : pav::Channel();
}

void ExternalChannelPreview::populate() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!m_page || !pav) return;
    const pav::Channel channel = pav->channelManager()->channel(m_channelUri);
    const pav::ChannelFields& f = channel.fields();
    if (auto* avatar = prv_child<ImageView>("channelAvatar"))
        if (const pav::ChannelImageManager::ImagePtr image = pav->channelImageManager()->channelImage(m_channelUri))
            avatar->setImage(*image);
    channelPage::showContactDetails(m_page.data(), f, m_map.data());
    LocaleManager::trackLocale();
}

void ExternalChannelPreview::handleJoinAction() {
    PAV_USER_EVENT("handleJoinAction");
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr) {
        QString cookie;
        pav->channelManager()->subscribe(m_channelUri, m_joinMethod, cookie);
    }
    // The pop may delete this page at once: the opener hears first.
    QPointer<ExternalChannelPreview> self(this);
    emit channelJoinedSignal(m_channelUri);
    if (self && navigationContext()) navigationContext()->performPop(this);
}

void ExternalChannelPreview::handlePavDetailClicked(TapEvent*) {
    PAV_USER_EVENT("handlePavDetailClicked");
    if (activityContext())
        activityContext()->showSystemToast(tr("Feature has not been implemented yet."), QUrl(),
                                           wm::system::SystemUiPosition::Type(2), QString(), {},
                                           wm::system::SystemUiModality::Type(1));
}

void ExternalChannelPreview::handleCopyPavPin() {
    PAV_USER_EVENT("handleCopyPavPin");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Pin);
}

void ExternalChannelPreview::handleCopyPhoneNumber() {
    PAV_USER_EVENT("handleCopyPhoneNumber");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::PhoneNumber);
}

void ExternalChannelPreview::handleCopyEmail() {
    PAV_USER_EVENT("handleCopyEmail");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Email);
}

void ExternalChannelPreview::handleCopyWebsite() {
    PAV_USER_EVENT("handleCopyWebsite");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Website);
}

void ExternalChannelPreview::handleCopyLocation() {
    PAV_USER_EVENT("handleCopyLocation");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Location);
}

void ExternalChannelPreview::handleMapImageTapped(TapEvent*) {
    PAV_USER_EVENT("handleMapImageTapped");
    channelPage::openMap(prv_channel().fields().location);
}

}  // namespace pavui
