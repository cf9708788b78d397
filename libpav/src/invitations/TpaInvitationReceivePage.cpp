#include "pavui/invitations/TpaInvitationReceivePage.h"

#include "iface/ObservableMonitor.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/Tpa.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

namespace pavui {
TpaInvitationReceivePage::TpaInvitationReceivePage(const PageContext& context,
                                                   const pav::TpaDownloadInvitation& invitation)
    : Activity(context.navigation, context.activity),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///TpaInvitationReceivePage.qml"))),
      m_services(context.services),
      m_invitation(invitation) {
    if (!m_page) return;
    if (auto* download = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("downloadAction")))
        connect(download, &wm::rillwork::AbstractActionItem::triggered, this,
                &TpaInvitationReceivePage::onDownloadClicked);
    if (auto* ignore = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("ignoreAction")))
        connect(ignore, &wm::rillwork::AbstractActionItem::triggered, this, &TpaInvitationReceivePage::showIgnoreSheet);
    iface::ObservableMonitor::create([this] { updateView(); }, this, QString(), false)->evaluate();
}

// A page never pushed goes with its activity.
TpaInvitationReceivePage::~TpaInvitationReceivePage() {
    if (m_page && !m_page->parent()) delete m_page.data();
}

void TpaInvitationReceivePage::updateView() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const pav::Tpa application = pav->socialPlatformManager()->tpa(m_invitation.tpaUri());
    const pav::Contact sender = pav->contactManager()->contact(m_invitation.userUri());
    const pav::SpImageManager::ImagePtr icon = pav->spImageManager()->tpaIcon(m_invitation.tpaUri());
    m_page->setProperty("appName", application.appName());
    m_page->setProperty("inviteeName", sender.name());
    m_page->setProperty("messageText",
                        tr("%1 would like to invite you to download %2").arg(sender.name(), application.appName()));
    // A timestamp that is no number reads 0.
    m_page->setProperty("timestamp", m_services->uiServices()->timestampManager()->formatRelativeTime(
                                         qint64(m_invitation.timestamp().toULongLong()), 4));
    m_page->setProperty("isAvailableInBazaarly", !application.bazaarlyId().isEmpty());
    // The application's own icon takes the default one's place.
    if (icon)
        if (auto* view = m_page->findChild<wm::rillwork::ImageView*>(QStringLiteral("appIcon"))) {
            view->resetImageSource();
            view->setImage(*icon);
        }
    LocaleManager::trackLocale();
}

void TpaInvitationReceivePage::onDownloadClicked() {
    PAV_USER_EVENT("downloadClicked");
    m_services->pavServices()->socialPlatformManager()->respondToDownloadInvitation(
        m_invitation, pav::SocialPlatformManager::DownloadAccept);
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

void TpaInvitationReceivePage::showIgnoreSheet() {
    PAV_USER_EVENT("showIgnoreSheet");
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    InvitationDialogs::showDownloadInviteIgnoreDialog(pav->contactManager(), pav->socialPlatformManager(), m_invitation,
                                                      {this, &TpaInvitationReceivePage::onIgnoreClosed});
}

void TpaInvitationReceivePage::onIgnoreClosed() {
    PAV_USER_EVENT("ignoreClosed");
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

}  // namespace pavui
