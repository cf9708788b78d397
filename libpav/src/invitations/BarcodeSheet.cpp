#include "pavui/invitations/BarcodeSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/contactBarcode.h"
#include "pavui/registerMultimediaTypes.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/multimedia/Camera.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

BarcodeSheet::BarcodeSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                           const QString& userUri, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_userUri(userUri) {
    registerMultimediaTypes();
    m_sheet = QmlDocumentMgr::instance()->createRootObject<Sheet>(QStringLiteral("asset:///BarcodeSheet.qml"), this);
    if (m_sheet) {
        connect(m_sheet, &AbstractDialog::opened, this, &BarcodeSheet::onOpened);
        connect(m_sheet, &AbstractDialog::closed, this, &BarcodeSheet::onClosed);
        if (auto* copy = m_sheet->findChild<AbstractActionItem*>(QStringLiteral("copyPinAction")))
            connect(copy, &AbstractActionItem::triggered, this, &BarcodeSheet::onCopyPin);
    }
    iface::ObservableMonitor::create([this] { prv_updateBarcode(); }, this, QStringLiteral("barcodeSheet"), true);
}

BarcodeSheet::~BarcodeSheet() = default;

QString BarcodeSheet::prv_pin() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return {};
    if (pav->globalsManager()->isMe(m_userUri) == pav::GlobalsManager::Me) return pav->globalsManager()->localPin();
    return pav->contactManager()->contact(m_userUri).pin();
}

void BarcodeSheet::prv_updateOwner() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav || !m_sheet) return;
    // The sheet says whose barcode it shows: a contact's is not "mine".
    const bool own = pav->globalsManager()->isMe(m_userUri) == pav::GlobalsManager::Me;
    m_sheet->setProperty("ownBarcode", own);
    m_sheet->setProperty("ownerName", own ? QString() : pav->contactManager()->contact(m_userUri).name());
}

void BarcodeSheet::prv_updateBarcode() {
    prv_updateOwner();
    const QString pin = prv_pin();
    if (pin.isEmpty() || !m_hash.isEmpty() || !m_sheet) return;
    if (auto* label = m_sheet->findChild<Label*>(QStringLiteral("pinValueLabel"))) label->setText(pin.toUpper());
    m_hash = newContactBarcodeHash();
    m_qrData = contactBarcodeText(pin, m_hash);
    if (auto* image = m_sheet->findChild<multimedia::QrCodeView*>(QStringLiteral("barcodeImage")))
        image->setData(m_qrData);
}

void BarcodeSheet::onOpened() {
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        sendBarcodeScreenState(*pav, m_hash, true);
    if (m_services && m_services->groupManager())
        m_services->groupManager()->setPersonalQRCodeDisplayed(true, m_qrData);
}

void BarcodeSheet::onClosed() {
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        sendBarcodeScreenState(*pav, m_hash, false);
    if (m_services && m_services->groupManager()) m_services->groupManager()->setPersonalQRCodeDisplayed(false, {});
}

void BarcodeSheet::open() {
    if (m_sheet) m_sheet->open();
}

void BarcodeSheet::onCopyPin() {
    PAV_USER_EVENT("copyPinClicked");
    auto* label = m_sheet ? m_sheet->findChild<Label*>(QStringLiteral("pinValueLabel")) : nullptr;
    CopyUtil::copyToClipboard(label ? label->text() : QString());
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("PIN Copied"), QUrl(), wm::system::SystemUiPosition::Type(2), QString(),
                                           {}, wm::system::SystemUiModality::Type(1));
}

}  // namespace pavui
