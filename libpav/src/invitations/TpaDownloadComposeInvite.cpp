#include "pavui/invitations/TpaDownloadComposeInvite.h"

#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_focusPolicy = 6;

}  // namespace

TpaDownloadComposeInvite::TpaDownloadComposeInvite(QSharedPointer<AllServices> services, bool download,
                                                   const QString& groupId, const QString& source,
                                                   const QString& requestData)
    : QObject(nullptr), m_services(std::move(services)), m_groupId(groupId), m_inviteType(download ? Download : Join) {
    registerControlTypes();
    m_page =
        QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///TpaDownloadComposeInvite.qml"));
    if (m_page) m_tokenEntry = m_page->findChild<TokenEntry*>(QStringLiteral("tokenEntry"));
    if (m_tokenEntry) m_tokenHandler = new BroadcastTokenHandler(m_tokenEntry, prv_eligibleContacts());
    setParent(m_page);
    if (m_page) {
        if (auto* invite = m_page->findChild<AbstractActionItem*>(QStringLiteral("inviteAction")))
            connect(invite, &AbstractActionItem::triggered, this, &TpaDownloadComposeInvite::onInviteClicked);
        if (auto* cancel = m_page->findChild<AbstractActionItem*>(QStringLiteral("cancelAction")))
            connect(cancel, &AbstractActionItem::triggered, this, &TpaDownloadComposeInvite::onCancel);
    }
    if (m_tokenHandler)
        connect(m_tokenHandler, &BroadcastTokenHandler::contactPickerTapped, this,
                &TpaDownloadComposeInvite::onLaunchContactPicker);
    if (m_tokenEntry) {
        m_tokenEntry->setLookupEnabled(false);
        m_tokenEntry->setFocusPolicy(st_focusPolicy);
        connect(m_tokenEntry, &TokenEntry::tokenAdded, this, &TpaDownloadComposeInvite::onTokensChanged);
        connect(m_tokenEntry, &TokenEntry::tokenRemoved, this, &TpaDownloadComposeInvite::onTokensChanged);
    }
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr) {
        QPointer<TpaDownloadComposeInvite> self(this);
        pav->socialPlatformManager()->requestPicker(m_groupId, source, requestData,
                                                    [self](bool success, pav::PickerCriteria criteria) {
                                                        if (self) self->handlePickerCriteria(success, criteria);
                                                    });
    }
    iface::ObservableMonitor::create([this] { init(); }, this, QStringLiteral("tpaDownloadComposeInvite"), true);
}

TpaDownloadComposeInvite::~TpaDownloadComposeInvite() = default;

Page* TpaDownloadComposeInvite::page() const { return m_page; }

void TpaDownloadComposeInvite::focusTokenEntry() {
    if (m_tokenEntry) m_tokenEntry->requestFocus();
}

bool TpaDownloadComposeInvite::hasApplication(const pav::Contact& contact, const QString& applicationUri) {
    return !applicationUri.isEmpty() && contact.installedApps().contains(applicationUri);
}

bool TpaDownloadComposeInvite::lacksApplication(const pav::Contact& contact, const QString& applicationUri) {
    return !hasApplication(contact, applicationUri);
}

QString TpaDownloadComposeInvite::prv_applicationUri() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    return pav ? pav->socialPlatformManager()->tpaUriForGid(m_groupId) : QString();
}

BroadcastTokenHandler::Contacts TpaDownloadComposeInvite::prv_eligibleContacts() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return BroadcastTokenHandler::Contacts();
    const QString uri = prv_applicationUri();
    const bool download = m_inviteType == Download;
    return iface::FilteredList<pav::Contact>::create(
        pav->contactManager()->contacts(), [uri, download](const pav::Contact& contact) {
            return download ? lacksApplication(contact, uri) : hasApplication(contact, uri);
        });
}

QStringList TpaDownloadComposeInvite::prv_chosen() const {
    QStringList uris;
    if (m_tokenEntry)
        for (TokenData* token : m_tokenEntry->tokens()) uris << token->miscellaneous().toString();
    return uris;
}

void TpaDownloadComposeInvite::init() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    auto* message = m_page ? m_page->findChild<Label*>(QStringLiteral("message")) : nullptr;
    if (!pav || !message) return;
    const QString application = pav->socialPlatformManager()->tpa(prv_applicationUri()).appName();
    const QString ownName = pav->globalsManager()->profile().name();
    const char* const text = m_inviteType == Download ? "%1 would like to invite you to download \"%2\""
                                                      : "%1 would like to you to join \"%2\"";
    message->setText(QCoreApplication::translate("pavui::TpaDownloadComposeInvite", text).arg(ownName, application));
    LocaleManager::trackLocale();
}

void TpaDownloadComposeInvite::onTokensChanged(TokenData* const) {
    PAV_USER_EVENT("tokensChanged");
    auto* invite = m_page ? m_page->findChild<AbstractActionItem*>(QStringLiteral("inviteAction")) : nullptr;
    if (invite) invite->setEnabled(m_tokenEntry && !m_tokenEntry->tokens().isEmpty());
}

void TpaDownloadComposeInvite::onLaunchContactPicker() {
    PAV_USER_EVENT("launchContactPicker");
    const QStringList chosen = prv_chosen();
    const BroadcastTokenHandler::Contacts eligible = prv_eligibleContacts();
    auto* picker = new ContactPickerMultiplePage(m_services, true);
    ContactPickerMultiplePageSheetWrapper::show(picker);
    connect(picker, &ContactPickerMultiplePage::contactsSelected, this, &TpaDownloadComposeInvite::onContactsSelected);
    picker->setup(eligible, chosen);
}

void TpaDownloadComposeInvite::onContactsSelected(QStringList contacts) {
    PAV_USER_EVENT("contactsSelected");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    for (const QString& uri : contacts) {
        if (!m_tokenEntry) break;
        auto* token = new TokenData;
        token->setMiscellaneous(uri);
        token->setTitle(pav ? pav->contactManager()->contact(uri).name() : QString());
        m_tokenEntry->addToken(token);
    }
}

void TpaDownloadComposeInvite::onInviteClicked() {
    PAV_USER_EVENT("inviteClicked");
    QStringList uris = prv_chosen();
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!uris.isEmpty() && pav) {
        uris.removeDuplicates();
        auto* message = m_page ? m_page->findChild<Label*>(QStringLiteral("message")) : nullptr;
        pav->socialPlatformManager()->contactPickerChoiceSelected(false, prv_applicationUri(), uris,
                                                                  message ? message->text() : QString());
    }
    emit close();
}

void TpaDownloadComposeInvite::onCancel() {
    PAV_USER_EVENT("cancel");
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        pav->socialPlatformManager()->contactPickerChoiceSelected(true, prv_applicationUri(), {}, QString());
    emit close();
}

void TpaDownloadComposeInvite::handlePickerCriteria(bool success, PickerCriteria) {
    if (!success) emit close();
}

}  // namespace pavui
