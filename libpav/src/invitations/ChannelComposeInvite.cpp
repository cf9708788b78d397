#include "pavui/invitations/ChannelComposeInvite.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/ChannelInviteTokenHandler.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const int st_tokenFocusPolicy = 6;

QSharedPointer<pav::PAVServices> prv_pav(const QSharedPointer<AllServices>& services) {
    return services ? services->pavServices() : QSharedPointer<pav::PAVServices>();
}

}  // namespace

ChannelComposeInvite::ChannelComposeInvite(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                           const QString& channelUri, const ReceiverSlot<>& closedSlot,
                                           const NavigationCallbacks::ChannelBarcodeSheet& barcodeSheet,
                                           QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_channelUri(channelUri) {
    registerControlTypes();
    m_sheet = QmlDocumentMgr::instance()->createRootObject<Sheet>(
        QStringLiteral("asset:///ChannelComposeInviteSheet.qml"), this);
    if (!m_sheet) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelComposeInvite: no sheet";
        return;
    }
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    m_tokenEntry = m_sheet->findChild<TokenEntry*>(QStringLiteral("tokenEntry"));
    if (auto* container = m_sheet->findChild<Container*>(QStringLiteral("messageContainer"))) {
        m_message =
            new SmartTextArea([](const QString&) { return false; }, textBounds::channelInvitationMessage, nullptr);
        m_message->setObjectName(QStringLiteral("message"));
        container->add(m_message);
        connect(m_message, &SmartTextArea::textChanging, this, [this] { m_messageTyped = true; });
    }
    if (m_tokenEntry) {
        m_tokenHandler = new ChannelInviteTokenHandler(
            m_tokenEntry, pav ? pav->contactManager()->contacts() : pav::ContactManager::Contacts());
        connect(m_tokenHandler, &ChannelInviteTokenHandler::contactPickerTapped, this,
                &ChannelComposeInvite::openContactPicker);
        m_tokenEntry->setLookupEnabled(false);
        m_tokenEntry->activateCompletionThreading();
        m_tokenEntry->setFocusPolicy(st_tokenFocusPolicy);
        connect(m_tokenEntry, &TokenEntry::tokenAdded, this, &ChannelComposeInvite::onTokenListChanged);
        connect(m_tokenEntry, &TokenEntry::tokenRemoved, this, &ChannelComposeInvite::onTokenListChanged);
    }
    if (auto* barcode = m_sheet->findChild<AbstractActionItem*>(QStringLiteral("showBarcodeAction")))
        connect(barcode, &AbstractActionItem::triggered, this, &ChannelComposeInvite::handleShowBarcodeAction);
    if (auto* send = m_sheet->findChild<AbstractActionItem*>(QStringLiteral("sendAction"))) {
        connect(send, &AbstractActionItem::triggered, this, &ChannelComposeInvite::onInviteClicked);
        send->setEnabled(false);
    }
    connect(m_sheet, &AbstractDialog::closed, this, &ChannelComposeInvite::onClosed);
    closedSlot.connect(m_sheet.data(), &wm::rillwork::AbstractDialog::closed);

    const QString pin = pav ? pav->channelManager()->channel(m_channelUri).fields().pin : QString();
    if (barcodeSheet)
        m_barcodeSheet.reset(barcodeSheet(PageContext{{}, m_activityContext, m_services}, {pin}),
                             &QObject::deleteLater);

    m_sheet->setPeekEnabled(false);
    m_sheet->open();
    iface::ObservableMonitor::create([this] { prv_writeDefaultMessage(); }, this,
                                     QStringLiteral("channelComposeInviteMessage"), true);
}

ChannelComposeInvite::~ChannelComposeInvite() = default;

QString ChannelComposeInvite::defaultMessage(const QString& channelName, bool owner) {
    return owner ? tr("I'd like to invite you to join my channel called \"%1\".").arg(channelName)
                 : tr("I'd like to invite you to join the channel called \"%1\".").arg(channelName);
}

void ChannelComposeInvite::prv_writeDefaultMessage() {
    LocaleManager::trackLocale();
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav || !m_message) return;
    const pav::Channel channel = pav->channelManager()->channel(m_channelUri);
    // Text the user typed stays.
    if (m_messageTyped) return;
    m_message->setText(defaultMessage(channel.fields().displayName, channel.fields().isOwner), false);
}

QObject* ChannelComposeInvite::prv_child(const char* name) const {
    return m_sheet ? m_sheet->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

void ChannelComposeInvite::onTokenListChanged(TokenData* const) {
    PAV_USER_EVENT("onTokenListChanged");
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_child("sendAction")))
        send->setEnabled(m_tokenEntry && !m_tokenEntry->tokens().isEmpty());
}

void ChannelComposeInvite::openContactPicker() {
    PAV_USER_EVENT("openContactPicker");
    auto* picker = new ContactPickerMultiplePage(m_services, false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &ChannelComposeInvite::handleMultiChatContactsSelected);
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    picker->setup(pav ? ContactList(pav->contactManager()->contacts()) : ContactList(), {});
}

void ChannelComposeInvite::handleMultiChatContactsSelected(QStringList uris) {
    PAV_USER_EVENT("handleMultiChatContactsSelected");
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!m_tokenEntry || !m_tokenHandler || !pav) return;
    for (const QString& uri : uris) {
        auto* token = new TokenData;
        token->setMiscellaneous(QVariant(uri));
        if (m_tokenHandler->isDuplicate(token)) {
            delete token;
            continue;
        }
        const pav::Contact contact = pav->contactManager()->contact(uri);
        token->setTitle(contact.name());
        token->setDescription(ChannelInviteTokenHandler::tr("PIN: %1").arg(contact.pin()));
        m_tokenEntry->addToken(token);
    }
}

void ChannelComposeInvite::onInviteClicked() {
    PAV_USER_EVENT("onInviteClicked");
    QStringList recipients;
    if (m_tokenEntry)
        for (TokenData* token : m_tokenEntry->tokens()) recipients << token->miscellaneous().toString();
    const QString text = m_message ? m_message->text() : QString();
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services); pav && !recipients.isEmpty())
        pav->channelManager()->sendChannelInvitation(recipients, m_channelUri, text, QString());
    if (m_sheet) m_sheet->close();
}

void ChannelComposeInvite::onClosed() {
    if (m_tokenEntry) m_tokenEntry->removeAllTokens();
}

void ChannelComposeInvite::handleShowBarcodeAction() {
    if (m_barcodeSheet) QMetaObject::invokeMethod(m_barcodeSheet.data(), "open");
}

}  // namespace pavui
