#include "pavui/app/CardComposer.h"

#include "iface/RunUntilTrue.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/PictureCropperFactory.h"
#include "pavui/SmartTextArea.h"
#include "pavui/contactBarcode.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "pavui/invitations/InviteContactsHandler.h"
#include "pavui/invitations/InviteGroupsHandler.h"
#include "pavui/invitations/TPAComposeInvite.h"
#include "pavui/invitations/TpaDownloadComposeInvite.h"
#include "pavui/invitations/recipientTexts.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>

#include <utility>

namespace pavui {

using wm::system::InvokeRequest;

namespace {

const char* const st_hubContactInvite = "vnd.wm.pav/invite";
const char* const st_hubGroupInvite = "vnd.wm.pav/groupinvite";

bool isHubTarget(const QString& target) {
    return target == QLatin1String("sys.pav.acceptinvitehandler") ||
           target == QLatin1String("sys.tuq.acceptinvitehandler");
}

}  // namespace

CardComposer::CardComposer(const PageContext& context, wm::system::InvokeManager* invokeManager,
                           const InvokeRequest& request, GroupsPageFactory groupsPageFactory, QObject* parent)
    : NavigationCard(context, invokeManager, parent), m_groupsPageFactory(std::move(groupsPageFactory)) {
    PAV_LOG(pav::LogFilter::Info) << "CardComposer started";
    const QString action = request.action();
    if (action == QLatin1String("wm.action.INVITEPAV") || action == QLatin1String("wm.action.VIEW") ||
        action == QLatin1String("wm.action.INVITE")) {
        const QString mimeType = request.mimeType();
        if (isHubTarget(request.target()) && request.uri().scheme().toLower() == QLatin1String("pim") &&
            (mimeType == QLatin1String(st_hubContactInvite) || mimeType == QLatin1String(st_hubGroupInvite)))
            prv_openReceivedInvitation(request);
        else if (mimeType == QLatin1String("application/vnd.socialplatform.data") ||
                 mimeType == QLatin1String("pav/sp"))
            // The application list lives while the step waits for it.
            new iface::RunUntilTrue(
                [this, request, tpas = m_services->pavServices()->socialPlatformManager()->tpas()] {
                    return showApplicationInviteWhenLoaded(request);
                },
                this);
        else
            prv_inviteByPin(request);
    } else if (action == QLatin1String("pav.sp.action.DOWNLOAD_INVITE")) {
        prv_startDownloadInvite(request, true);
    } else if (action == QLatin1String("pav.sp.action.JOIN_INVITE")) {
        prv_startDownloadInvite(request, false);
    } else if (action == QLatin1String("wm.action.SET")) {
        prv_cropPicture(request);
    } else {
        PAV_LOG(pav::LogFilter::Warning) << "CardComposer no action taken";
        sendError(QStringLiteral("invalid action specified"));
    }
}

CardComposer::~CardComposer() = default;

void CardComposer::handleClosed() { sendClosed(); }

void CardComposer::onGroupBarcodeScannedResponse(QString cookie, QString status) {
    if (m_cookie.isEmpty() || cookie != m_cookie) return;
    if (status == QLatin1String("AlreadyAMember"))
        m_activityContext->showSystemToast(tr("Already a member"), QUrl(), wm::system::SystemUiPosition::TopCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
    else if (status == QLatin1String("AttemptingToJoin"))
        m_activityContext->showSystemToast(tr("Joining Group"), QUrl(), wm::system::SystemUiPosition::TopCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
    disconnect(m_services->groupManager().data(), &pav::GroupManager::qrCodeResponded, this,
               &CardComposer::onGroupBarcodeScannedResponse);
    m_cookie.clear();
}

void CardComposer::prv_openReceivedInvitation(const InvokeRequest& request) {
    const QString id = request.uri().path().section(QLatin1Char(':'), 3, 3);
    PAV_LOG(pav::LogFilter::Info) << "invite invoke with invite itemid " << id;
    if (id.isEmpty()) {
        sendError(QStringLiteral("no invite id for invoke"));
        return;
    }
    if (request.mimeType() == QLatin1String(st_hubContactInvite))
        new InviteContactsHandler(m_services, pav::UserUri::invitationIdPrefix + id, this);
    else
        new InviteGroupsHandler(m_services, id, this);
}

void CardComposer::prv_startDownloadInvite(const InvokeRequest& request, bool download) {
    auto* invite = new TpaDownloadComposeInvite(m_services, download, QString::number(request.source().groupId()),
                                                request.source().installId(), QString::fromUtf8(request.data()));
    if (!invite->page()) {
        delete invite;
        sendError(QStringLiteral("failed to perform card action"));
        return;
    }
    auto* adapter = new PageToActivityAdapter(invite->page(), m_navigationContext, m_activityContext);
    connect(invite, &TpaDownloadComposeInvite::close, this, &CardComposer::handleClosed);
    m_navigationContext->push(adapter, true);
    invite->focusTokenEntry();
}

void CardComposer::prv_cropPicture(const InvokeRequest& request) {
    auto* cropper = new PictureCropperFactory(m_services->pavServices()->globalsManager(), m_activityContext);
    cropper->setParent(this);
    connect(cropper, &QObject::destroyed, this, &CardComposer::handleClosed);
    cropper->editAvatar(request.uri().path());
}

bool CardComposer::showApplicationInviteWhenLoaded(const InvokeRequest& request) {
    const QSharedPointer<pav::SocialPlatformManager> platform = m_services->pavServices()->socialPlatformManager();
    if (platform->isTpaListLoading()) return false;
    const QString groupId = QString::number(request.source().groupId());
    if (platform->isInternalTpa(groupId)) {
        new TPAComposeInvite(m_services, {this, &CardComposer::handleClosed}, QString(), QStringLiteral("Display Name"),
                             this, 0, QString::fromUtf8(request.data()));
    } else {
        // Nothing to show for an application that is not ours: the card ends rather than
        // leaving an empty page behind.
        PAV_LOG(pav::LogFilter::Warning) << "no internal application for group id " << groupId;
        handleClosed();
    }
    return true;
}

void CardComposer::prv_inviteByPin(const InvokeRequest& request) {
    const QString uriText = request.uri().toString();
    const QString scheme = request.uri().scheme().toLower();
    PAV_LOG(pav::LogFilter::Info) << "Invite using PIN, scheme: " << scheme;
    QString pin;
    QString displayName;
    if (scheme == QLatin1String("pin")) {
        pin = request.uri().path().toUpper();
        if (request.source().installId().startsWith(QLatin1String("sys.pim.contacts"))) {
            bool ok = false;
            const QVariantMap data = wm::PpsObject::decode(request.data(), &ok);
            if (!ok) {
                PAV_LOG(pav::LogFilter::Warning) << "invalid variant map for UIB invoke";
                return;
            }
            displayName = data.value(QStringLiteral("displayName")).toString();
        }
    } else if (scheme == QLatin1String("pav")) {
        if (const std::optional<ContactBarcode> code = parseContactBarcode(uriText)) pin = code->pin.toUpper();
    } else if (scheme == QLatin1String("tuq")) {
        prv_requestGroupAccess(uriText);
        return;
    } else {
        pin = QString::fromUtf8(request.data()).toUpper();
    }
    if (!isPinText(pin)) {
        PAV_LOG(pav::LogFilter::Warning) << "wm.action.INVITEPAV, invalid/empty PIN";
        pin.clear();
    }
    QPointer<CardComposer> self(this);
    m_navigationContext->push(new ComposeInviteActivity(
                                  m_services, m_activityContext,
                                  [self] {
                                      if (self) self->handleClosed();
                                  },
                                  pin, displayName),
                              true);
}

void CardComposer::prv_requestGroupAccess(const QString& code) {
    m_cookie = QString::number(QRandomGenerator::global()->generate() & 0x7fffffffU);
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    connect(groups.data(), &pav::GroupManager::qrCodeResponded, this, &CardComposer::onGroupBarcodeScannedResponse,
            Qt::UniqueConnection);
    groups->requestGroupAccess(code, m_cookie);
    if (QObject* page = m_groupsPageFactory ? m_groupsPageFactory(m_activityContext, m_navigationContext) : nullptr)
        page->setParent(this);
}

}  // namespace pavui
