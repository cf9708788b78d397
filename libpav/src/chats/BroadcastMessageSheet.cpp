#include "pavui/chats/BroadcastMessageSheet.h"

#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/PageToSheetAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TextLimit.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

using TokenEntry = BroadcastTokenHandler::TokenEntry;

const int st_focusPolicy = 6;

}  // namespace

NavigationCallbacks::OpenBroadcastMessage BroadcastMessageSheet::opener() {
    return [](const PageContext& context, const BroadcastMessageParams& params) {
        new BroadcastMessageSheet(context.services, context.activity, params.recipientUris);
    };
}

BroadcastMessageSheet::BroadcastMessageSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                             const QStringList& recipients, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_activityContext(std::move(activityContext)) {
    registerControlTypes();
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///BroadcastMessageSheet.qml"), this);
    wm::rillwork::Page* content = m_sheet ? m_sheet->content() : nullptr;
    if (!content) return;
    m_tokenEntry = content->findChild<TokenEntry*>(QStringLiteral("tokenEntry"));
    if (m_tokenEntry) m_tokenHandler = new BroadcastTokenHandler(m_tokenEntry, m_services);
    if (auto* send = content->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("sendAction")))
        connect(send, &wm::rillwork::AbstractActionItem::triggered, this, &BroadcastMessageSheet::onSendClicked);
    if (m_tokenEntry) {
        m_tokenEntry->setLookupEnabled(false);
        m_tokenEntry->activateCompletionThreading();
        m_tokenEntry->setFocusPolicy(st_focusPolicy);
        connect(m_tokenEntry, &TokenEntry::tokenAdded, this, &BroadcastMessageSheet::onTokenListChanged);
        connect(m_tokenEntry, &TokenEntry::tokenRemoved, this, &BroadcastMessageSheet::onTokenListChanged);
    }
    if (m_tokenHandler)
        connect(m_tokenHandler, &BroadcastTokenHandler::contactPickerTapped, this,
                &BroadcastMessageSheet::onLaunchContactPicker);
    connect(m_sheet, &wm::rillwork::AbstractDialog::closed, this, &QObject::deleteLater);
    if (auto* message = content->findChild<wm::rillwork::AbstractTextControl*>(QStringLiteral("message"))) {
        // Sent as a text to each recipient: what the core keeps of one.
        new TextLimit(message, textBounds::broadcastMessage);
        connect(message, &wm::rillwork::AbstractTextControl::textChanging, this,
                &BroadcastMessageSheet::onMessageTextChanging);
    }
    m_sheet->open();
    if (recipients.isEmpty()) {
        if (m_tokenEntry) m_tokenEntry->requestFocus();
    } else {
        onContactsSelected(recipients);
    }
}

BroadcastMessageSheet::~BroadcastMessageSheet() = default;

QStringList BroadcastMessageSheet::prv_recipients() const {
    QStringList uris;
    if (m_tokenEntry)
        for (TokenData* token : m_tokenEntry->tokens()) uris << token->miscellaneous().toString();
    return uris;
}

QString BroadcastMessageSheet::prv_message() const {
    wm::rillwork::Page* content = m_sheet ? m_sheet->content() : nullptr;
    auto* message =
        content ? content->findChild<wm::rillwork::AbstractTextControl*>(QStringLiteral("message")) : nullptr;
    return message ? message->text() : QString();
}

void BroadcastMessageSheet::prv_updateSendState() {
    if (!m_sheet) return;
    const bool enabled = !prv_message().isEmpty() && m_tokenEntry && !m_tokenEntry->tokens().isEmpty();
    m_sheet->setProperty("sendEnabled", enabled);
}

void BroadcastMessageSheet::onMessageTextChanging(QString) { prv_updateSendState(); }

void BroadcastMessageSheet::onTokenListChanged(TokenData* const) {
    PAV_USER_EVENT("tokenListChanged");
    prv_updateSendState();
}

void BroadcastMessageSheet::onContactsSelected(QStringList uris) {
    PAV_USER_EVENT("onContactsSelected");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    for (const QString& uri : uris) {
        if (!m_tokenEntry) break;
        auto* token = new TokenData;
        token->setMiscellaneous(uri);
        token->setTitle(pav ? pav->contactManager()->contact(uri).name() : QString());
        m_tokenEntry->addToken(token);
    }
    // The wrapper closes the picker's sheet when the picker reports.
    m_contactPicker = nullptr;
    if (uris.isEmpty()) return;
    prv_updateSendState();
    if (prv_message().isEmpty()) {
        wm::rillwork::Page* content = m_sheet ? m_sheet->content() : nullptr;
        if (auto* message =
                content ? content->findChild<wm::rillwork::AbstractTextControl*>(QStringLiteral("message")) : nullptr)
            message->requestFocus();
    }
}

void BroadcastMessageSheet::onLaunchContactPicker() {
    PAV_USER_EVENT("launchContactPicker");
    const QStringList present = prv_recipients();
    auto* picker = new ContactPickerMultiplePage(m_services, true);
    m_contactPicker = ContactPickerMultiplePageSheetWrapper::show(picker);
    connect(picker, &ContactPickerMultiplePage::contactsSelected, this, &BroadcastMessageSheet::onContactsSelected);
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    picker->setup(pav ? ContactList(pav->contactManager()->contacts()) : ContactList(), present);
}

void BroadcastMessageSheet::onSendClicked() {
    PAV_USER_EVENT("sendClicked");
    const QStringList to = prv_recipients();
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        pav->conversationManager()->sendTextMessage(to, prv_message(), true);
    if (m_activityContext)
        m_activityContext->showSystemToast(
            QCoreApplication::translate("pavui::BroadcastMessageSheet", "Broadcast message sent to %n contact(s)", "",
                                        to.size()),
            QUrl(), wm::system::SystemUiPosition::Type(2), QString(), {}, wm::system::SystemUiModality::Type(1));
    if (m_sheet) m_sheet->close();
}

}  // namespace pavui
