#include "pavui/ScanBarCodeSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/contactBarcode.h"
#include "pavui/registerMultimediaTypes.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"

namespace pavui {

namespace {

using namespace wm::rillwork;
using namespace wm::rillwork::multimedia;

}  // namespace

ScanBarCodeSheet::ScanBarCodeSheet(QSharedPointer<AllServices> services, bool allowMyBarCode, Page* hostPage,
                                   const QString& title)
    : QObject(nullptr), m_services(std::move(services)), m_title(title) {
    registerMultimediaTypes();
    m_root = QmlDocumentMgr::instance()->createRootObject<Container>(QStringLiteral("asset:///ScanBarCodeSheet.qml"));
    if (m_root) {
        m_root->setProperty("allowMyBarCode", allowMyBarCode);
        m_camera = m_root->findChild<Camera*>(QStringLiteral("cameraControl"));
        m_scanner = m_root->findChild<BarcodeDetector*>(QStringLiteral("scanner"));
        if (m_camera) connect(m_camera, &Camera::cameraOpened, this, &ScanBarCodeSheet::onCameraReady);
        if (m_scanner) connect(m_scanner, &BarcodeDetector::detected, this, &ScanBarCodeSheet::onBarCodeScanned);
        if (auto* toggle = m_root->findChild<Button*>(QStringLiteral("btnToggleMode")))
            connect(toggle, &Button::clicked, this, &ScanBarCodeSheet::toggleBarcodeMode);
    }
    if (hostPage) {
        m_titleBar = hostPage->titleBar();
        if (m_titleBar) {
            m_titleBar->setTitle(tr("Scan to Invite"));
            m_titleBar->setAcceptAction(nullptr);
            if (ActionItem* dismiss = m_titleBar->dismissAction())
                connect(dismiss, &AbstractActionItem::triggered, this, &ScanBarCodeSheet::onCancelClicked);
        }
        if (m_root) hostPage->setContent(m_root);
        setParent(hostPage);
    } else {
        m_titleBar = new TitleBar;
        m_titleBar->setTitle(m_title.isEmpty() ? tr("Scan to Invite") : m_title);
        auto* dismiss = new ActionItem;
        dismiss->setTitle(tr("Cancel"));
        connect(dismiss, &AbstractActionItem::triggered, this, &ScanBarCodeSheet::onSheetDismissed);
        m_titleBar->setDismissAction(dismiss);
        auto* page = new Page;
        page->setTitleBar(m_titleBar);
        if (m_root) page->setContent(m_root);
        m_sheet = new Sheet(this);
        m_sheet->setContent(page);
        connect(m_sheet, &AbstractDialog::closed, this, &ScanBarCodeSheet::onClosedHandler);
        m_sheet->open();
    }
    iface::ObservableMonitor::create([this] { prv_cameraRule(); }, this, QStringLiteral("scanBarCodeCamera"), true);
}

ScanBarCodeSheet::~ScanBarCodeSheet() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (pav && !m_scanning) sendBarcodeScreenState(*pav, m_hash, false);
    if (m_services && m_services->groupManager()) m_services->groupManager()->setPersonalQRCodeDisplayed(false, {});
}

void ScanBarCodeSheet::prv_cameraRule() {
    if (!m_scanning || !m_camera) return;
    const QSharedPointer<ApplicationStateMonitor> state =
        m_services && m_services->uiServices() ? m_services->uiServices()->applicationStateMonitor() : nullptr;
    const bool shown = !state || (state->isVisible() && !state->isThumbnailed() && !state->isAsleep());
    if (shown) {
        m_camera->open(CameraUnit::Rear);
    } else {
        prv_stopCamera();
    }
}

void ScanBarCodeSheet::prv_stopCamera() {
    if (!m_camera) return;
    m_camera->stopViewfinder();
    m_camera->close();
}

void ScanBarCodeSheet::onCameraReady() {
    if (m_camera) QMetaObject::invokeMethod(m_camera, "startViewfinder", Qt::QueuedConnection);
}

void ScanBarCodeSheet::onBarCodeScanned(QString text, BarcodeFormat::Type) {
    PAV_USER_EVENT("barCodeScanned");
    if (m_scanner) disconnect(m_scanner, &BarcodeDetector::detected, this, &ScanBarCodeSheet::onBarCodeScanned);
    onSheetDismissed();
    emit barCodeScanned(text);
}

void ScanBarCodeSheet::onSheetDismissed() {
    PAV_USER_EVENT("sheetDismissed");
    onCancelClicked();
    if (m_sheet) m_sheet->close();
}

void ScanBarCodeSheet::onCancelClicked() {
    PAV_USER_EVENT("stopViewfinder");
    prv_stopCamera();
}

void ScanBarCodeSheet::onClosedHandler() {
    PAV_USER_EVENT("closedHandler");
    deleteLater();
}

void ScanBarCodeSheet::prv_setHint(const QString& text) {
    if (auto* hint = m_root ? m_root->findChild<Label*>(QStringLiteral("barCodeScannerHintLabel")) : nullptr)
        hint->setText(text);
}

void ScanBarCodeSheet::prv_setQrCodeVisible(bool visible) {
    if (auto* code = m_root ? m_root->findChild<QrCodeView*>(QStringLiteral("qrcode")) : nullptr)
        code->setVisible(visible);
}

void ScanBarCodeSheet::toggleBarcodeMode() {
    PAV_USER_EVENT("toggleBarcodeMode");
    if (m_scanning) {
        m_myBarcodeMonitor =
            iface::ObservableMonitor::create([this] { monitorBarcode(); }, this, QStringLiteral("myBarcode"), false);
        m_myBarcodeMonitor->evaluate();
        if (m_titleBar) m_titleBar->setTitle(tr("My PAV Barcode"));
        prv_setHint(tr("A contact can scan your barcode to add you to PAV"));
    } else {
        delete m_myBarcodeMonitor;
        m_myBarcodeMonitor = nullptr;
        if (m_titleBar) m_titleBar->setTitle(tr("Scan to Invite"));
        prv_setQrCodeVisible(false);
        prv_setHint(tr("Move your device so that the barcode is in the viewer and hold still"));
        if (m_camera) m_camera->open(CameraUnit::Rear);
        if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
            sendBarcodeScreenState(*pav, m_hash, false);
        if (m_services && m_services->groupManager()) m_services->groupManager()->setPersonalQRCodeDisplayed(false, {});
    }
    m_scanning = !m_scanning;
}

void ScanBarCodeSheet::monitorBarcode() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const QString pin = pav->globalsManager()->localPin().toLower();
    if (pin.isEmpty()) return;
    m_hash = newContactBarcodeHash();
    const QString text = contactBarcodeText(pin, m_hash);
    if (auto* code = m_root ? m_root->findChild<QrCodeView*>(QStringLiteral("qrcode")) : nullptr) {
        code->setData(text);
        code->setVisible(true);
    }
    if (m_services->groupManager()) m_services->groupManager()->setPersonalQRCodeDisplayed(true, text);
    sendBarcodeScreenState(*pav, m_hash, true);
}

}  // namespace pavui
