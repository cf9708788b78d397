#include "pavui/invitations/TPAComposeInvite.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/InvitationProperties.h"
#include "pav/Log.h"
#include "pav/NfcManager.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/SmartTextArea.h"
#include "pavui/contactBarcode.h"
#include "pavui/invitations/categoryDropDown.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const pav::InvitationProperties::Type st_pinType = 0;
const pav::InvitationProperties::Type st_applicationType = 5;

}  // namespace

TPAComposeInvite::TPAComposeInvite(QSharedPointer<AllServices> services, const ReceiverSlot<>& closedSlot,
                                   const QString&, const QString& displayName, QObject* parent, int,
                                   const QString& invocationData)
    : QObject(parent), m_services(std::move(services)) {
    registerControlTypes();
    m_sheet =
        QmlDocumentMgr::instance()->createRootObject<Sheet>(QStringLiteral("asset:///TPAComposeInviteSheet.qml"), this);
    m_categories = CategoryUtil::sortedCategories(m_services, true);
    // The categories may still be on their way when another application opens the sheet.
    iface::ObservableMonitor::create(
        [this] { fillCategoryDropDown(m_categories, qobject_cast<DropDown*>(prv_find("category")), m_services); }, this,
        QString(), false)
        ->evaluate();
    m_invokeManager = new wm::system::InvokeManager(this);
    m_invocationData = invocationData;
    m_displayName = displayName;
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_find("sendAction")))
        connect(send, &AbstractActionItem::triggered, this, &TPAComposeInvite::onInvited);
    if (auto* nfc = qobject_cast<AbstractActionItem*>(prv_find("nfcAction")))
        connect(nfc, &AbstractActionItem::triggered, this, &TPAComposeInvite::onNfcShown);
    if (auto* barcode = qobject_cast<AbstractActionItem*>(prv_find("barcodeAction")))
        connect(barcode, &AbstractActionItem::triggered, this, &TPAComposeInvite::onBarcodeShown);
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav)
        connect(pav->nfcManager().data(), &pav::NfcManager::nfcInvitationStatus, this,
                &TPAComposeInvite::nfcInviteStatus);
    m_toLabel = qobject_cast<Label*>(prv_find("toLabel"));
    if (auto* container = qobject_cast<Container*>(prv_find("messageContainer"))) {
        m_message = new SmartTextArea([this](const QString& text) { return isMessageInvalid(text); },
                                      textBounds::invitationMessage, nullptr);
        m_message->setObjectName(QStringLiteral("message"));
        container->add(m_message);
    }
    if (m_toLabel) {
        // Names come from other applications: shown as typed, never as markup.
        m_toLabel->setTextFormat(TextFormat::Plain);
        m_toLabel->setVisible(true);
        m_toLabel->setText(tr("To: %1").arg(displayName));
    }
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_find("sendAction"))) send->setEnabled(false);
    if (pav) {
        QPointer<TPAComposeInvite> self(this);
        pav->socialPlatformManager()->invokeComposeSheet(invocationData,
                                                         [self](QString& ecoId, QString& name, QString& message) {
                                                             if (self) self->setRecipient(ecoId, name, message);
                                                         });
    }
    if (m_sheet) {
        m_sheet->open();
        closedSlot.connect(m_sheet.data(), &wm::rillwork::AbstractDialog::closed);
        connect(m_sheet, &AbstractDialog::closed, this, &TPAComposeInvite::onClosed);
    }
}

TPAComposeInvite::~TPAComposeInvite() = default;

QObject* TPAComposeInvite::prv_find(const char* name) const {
    return m_sheet ? m_sheet->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

void TPAComposeInvite::prv_close() {
    if (m_sheet) m_sheet->close();
}

int TPAComposeInvite::prv_categoryId() const {
    return CategoryUtil::selectedCategoryId(qobject_cast<DropDown*>(prv_find("category")));
}

void TPAComposeInvite::setRecipient(const QString& ecoId, const QString& displayName, const QString& message) {
    if (m_toLabel) m_toLabel->setText(tr("To: %1").arg(displayName));
    m_ecoId = ecoId;
    m_displayName = displayName;
    if (m_message) m_message->setText(message);
    if (auto* send = qobject_cast<AbstractActionItem*>(prv_find("sendAction"))) send->setEnabled(true);
}

void TPAComposeInvite::onInvited() {
    PAV_USER_EVENT("onInvited");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav && !m_ecoId.isEmpty())
        pav->requestManager()->inviteUsingEcoID(
            pav::InvitationProperties(st_applicationType, m_ecoId, m_message ? m_message->text() : QString(), QString(),
                                      QString(), m_displayName, prv_categoryId()));
    prv_close();
}

void TPAComposeInvite::onBarcodeShown() {
    PAV_USER_EVENT("barcodeShown");
    auto* page = qobject_cast<Page*>(prv_find("page"));
    if (page) page->removeAllActions();
    auto* scanner = new ScanBarCodeSheet(m_services, page != nullptr, nullptr);
    connect(scanner, &ScanBarCodeSheet::barCodeScanned, this, &TPAComposeInvite::onBarCodeScanned);
}

void TPAComposeInvite::onBarCodeScanned(QString code) {
    const std::optional<ContactBarcode> barcode = parseContactBarcode(code);
    if (!barcode) {
        PAV_LOG(pav::LogFilter::Info) << "Scanned code is no contact barcode; ignored";
        return;
    }
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const QString greeting = contactBarcodeGreeting(*barcode, pav->globalsManager()->profile().name());
    pav->requestManager()->sendContactInvitation(pav::InvitationProperties(
        st_pinType, barcode->pin, greeting, QString(), QString(), QString(), prv_categoryId()));
    prv_close();
}

void TPAComposeInvite::onNfcShown() {
    PAV_USER_EVENT("onNfcShown");
    if (auto* titleBar = qobject_cast<TitleBar*>(prv_find("titleBar"))) {
        titleBar->setTitle(tr("Tap to Invite"));
        titleBar->setAcceptAction(nullptr);
    }
    auto* page = qobject_cast<Page*>(prv_find("page"));
    if (!page && m_sheet) page = m_sheet->content();
    if (page) {
        page->removeAllActions();
        if (auto* tap =
                QmlDocumentMgr::instance()->createRootObject<Container>(QStringLiteral("asset:///NfcTapSheet.qml")))
            page->setContent(tap);
    }
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav && !pav->nfcManager()->startSharing(false))
        new OkCancelDialog(
            tr("NFC radio is Off"), tr("Do you want to turn on the NFC?"), tr("No"), tr("Yes"),
            [self = QPointer<TPAComposeInvite>(this)] {
                if (self) self->turnNfcOn();
            },
            [self = QPointer<TPAComposeInvite>(this)] {
                if (self) self->keepNfcOff();
            });
}

void TPAComposeInvite::turnNfcOn() {
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        pav->nfcManager()->startSharing(true);
}

void TPAComposeInvite::keepNfcOff() { prv_close(); }

bool TPAComposeInvite::isMessageInvalid(const QString&) const { return false; }

void TPAComposeInvite::nfcInviteStatus(bool sent) {
    PAV_USER_EVENT("nfcInviteStatus");
    if (sent) prv_close();
}

void TPAComposeInvite::onChildCardDone(wm::system::CardDoneMessage) {}

void TPAComposeInvite::onInvokeFinished() {}

void TPAComposeInvite::onClosed() { PAV_USER_EVENT("onClosed"); }

}  // namespace pavui
