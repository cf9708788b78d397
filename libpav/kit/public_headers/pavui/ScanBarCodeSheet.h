// The barcode scanner: the camera's viewfinder and a detector that reports the text of the first
// code it sees, once; a button switches to the user's own contact barcode and back, telling the
// core and the groups service what is on screen. Hosted in a page (and dying with it) or in a sheet
// of its own (going when the sheet closes). UI thread only.
#ifndef PAVUI_SCANBARCODESHEET_H
#define PAVUI_SCANBARCODESHEET_H

#include "platform/rillwork/multimedia/Camera.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}

namespace wm::rillwork {
class Control;
class Page;
class Sheet;
class TitleBar;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ScanBarCodeSheet : public QObject {
    Q_OBJECT
public:
    // The host page and the title may be null and empty.
    ScanBarCodeSheet(QSharedPointer<AllServices> services, bool allowMyBarCode, wm::rillwork::Page* hostPage,
                     const QString& title = QString());
    ~ScanBarCodeSheet() override;

    // Its own sheet; null when hosted.
    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    wm::rillwork::Control* root() const { return m_root; }

signals:
    void barCodeScanned(QString text);

private slots:
    void onBarCodeScanned(QString text, wm::rillwork::multimedia::BarcodeFormat::Type format);
    void onSheetDismissed();
    void onCancelClicked();
    void onClosedHandler();
    void toggleBarcodeMode();
    void onCameraReady();
    void monitorBarcode();

private:
    void prv_cameraRule();
    void prv_stopCamera();
    void prv_setHint(const QString& text);
    void prv_setQrCodeVisible(bool visible);

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QString m_title;
    QPointer<wm::rillwork::Control> m_root;
    QPointer<wm::rillwork::TitleBar> m_titleBar;
    iface::ObservableMonitor* m_myBarcodeMonitor = nullptr;
    bool m_scanning = true;
    QPointer<wm::rillwork::multimedia::Camera> m_camera;
    QString m_hash;
    QPointer<wm::rillwork::multimedia::BarcodeDetector> m_scanner;
};

}  // namespace pavui

#endif
