#include "pavui/channels/ChannelProfilePage.h"

#include "iface/ObservableMonitor.h"
#include "pav/Channel.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

ChannelProfilePage::ChannelProfilePage(const QString& channelUri, const PageContext& context,
                                       QSharedPointer<NavigationCallbacks> callbacks)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_callbacks(std::move(callbacks)),
      m_channelUri(channelUri) {
    m_page = QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///ChannelProfilePage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelProfilePage: no page";
        return;
    }
    channelPage::contactActionsTo(m_page.data(), this);
    channelPage::triggerTo(prv_child("showBarcodeAction"), this, &ChannelProfilePage::handleShowBarcodeAction);
    channelPage::triggerTo(prv_child("startChatAction"), this, &ChannelProfilePage::handleStartChatAction);
    m_map = new ChannelMapLoader(prv_child<ImageView>("mapImage"), this);
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        pav->channelManager()->markChannelVisited(m_channelUri);
    iface::ObservableMonitor::create([this] { prv_refresh(); }, this, QStringLiteral("channelProfilePage"), true);
}

ChannelProfilePage::~ChannelProfilePage() {
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* ChannelProfilePage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

pav::Channel ChannelProfilePage::prv_channel() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    return pav ? pav->channelManager()->channel(m_channelUri) : pav::Channel();
}

void ChannelProfilePage::prv_refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!m_page || !pav) return;
    const pav::Channel channel = pav->channelManager()->channel(m_channelUri);
    const pav::ChannelFields& f = channel.fields();
    m_barcodeSheet.reset(new ChannelBarcodeSheet(m_services, activityContext(), f.pin), &QObject::deleteLater);
    if (auto* avatar = prv_child<ImageView>("channelAvatar"))
        if (const pav::ChannelImageManager::ImagePtr image = pav->channelImageManager()->channelImage(m_channelUri))
            avatar->setImage(*image);
    channelPage::showContactDetails(m_page.data(), f, m_map.data());
    LocaleManager::trackLocale();
}

void ChannelProfilePage::handleShowBarcodeAction() {
    // No sheet before the first refresh: nothing to open.
    if (m_barcodeSheet && m_barcodeSheet->sheet()) m_barcodeSheet->sheet()->open();
}

void ChannelProfilePage::handleStartChatAction() {
    PAV_USER_EVENT("handleStartChat");
    if (activityContext())
        activityContext()->showSystemToast(tr("Chat feature is coming soon."), QUrl(),
                                           wm::system::SystemUiPosition::Type(2), QString(), {},
                                           wm::system::SystemUiModality::Type(1));
}

void ChannelProfilePage::handlePavDetailClicked(TapEvent*) { PAV_USER_EVENT("handlePavDetailClicked"); }

void ChannelProfilePage::handleCopyPavPin() {
    PAV_USER_EVENT("handleCopyPavPin");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Pin);
}

void ChannelProfilePage::handleCopyPhoneNumber() {
    PAV_USER_EVENT("handleCopyPhoneNumber");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::PhoneNumber);
}

void ChannelProfilePage::handleCopyEmail() {
    PAV_USER_EVENT("handleCopyEmail");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Email);
}

void ChannelProfilePage::handleCopyWebsite() {
    PAV_USER_EVENT("handleCopyWebsite");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Website);
}

void ChannelProfilePage::handleCopyLocation() {
    PAV_USER_EVENT("handleCopyLocation");
    channelPage::copyDetail(prv_channel().fields(), channelPage::Detail::Location);
}

void ChannelProfilePage::handleMapImageTapped(TapEvent*) {
    PAV_USER_EVENT("handleMapImageTapped");
    channelPage::openMap(prv_channel().fields().location);
}

}  // namespace pavui
