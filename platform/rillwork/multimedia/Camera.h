// Camera and barcode pieces of the UI: no camera is touched. open() reports cameraOpened() on
// the next turn; a barcode is "seen" when a test calls detect().
#ifndef WM_RILLWORK_MULTIMEDIA_CAMERA_H
#define WM_RILLWORK_MULTIMEDIA_CAMERA_H

#include "platform/rillwork/Control.h"

namespace wm::rillwork::multimedia {

struct CameraUnit {
    enum Type { None = 0, Front = 1, Rear = 2 };
};

class Camera : public Control {
    Q_OBJECT
public:
    explicit Camera(QObject* parent = nullptr) : Control(parent) {}
    int openedUnit() const { return m_unit; }
    bool isViewfinderActive() const { return m_viewfinder; }

public slots:
    void open(int unit = CameraUnit::Rear);
    void close();
    // Called queued by name by the app.
    Q_INVOKABLE void startViewfinder() { m_viewfinder = m_unit != CameraUnit::None; }
    Q_INVOKABLE void stopViewfinder() { m_viewfinder = false; }

signals:
    void cameraOpened();

private:
    int m_unit = CameraUnit::None;
    bool m_viewfinder = false;
};

class BarcodeFormat : public QObject {
    Q_OBJECT
public:
    enum Type { Any = 0, QrCode = 1, DataMatrix = 2, Ean13 = 3 };
    Q_ENUM(Type)
};

class BarcodeDetector : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* camera READ camera WRITE setCamera)
public:
    explicit BarcodeDetector(QObject* parent = nullptr) : QObject(parent) {}
    // The detector sees what detect() shows it, not what a camera does.
    RW_REFUSED(QObject*, camera, setCamera, nullptr)

public:
    // Test hook: the camera saw this code.
    void detect(QString const& data, BarcodeFormat::Type format = BarcodeFormat::QrCode) {
        emit detected(data, format);
    }

signals:
    void detected(const QString& data, wm::rillwork::multimedia::BarcodeFormat::Type format);
};

class QrCodeErrorCorrection : public QObject {
    Q_OBJECT
public:
    enum Type { Low = 0, Medium = 1, Quartile = 2, High = 3 };
    Q_ENUM(Type)
};

class QrCodeView : public Control {
    Q_OBJECT
    Q_PROPERTY(QString data READ data WRITE setData)
    Q_PROPERTY(int errorCorrectionLevel READ errorCorrectionLevel WRITE setErrorCorrectionLevel)
public:
    explicit QrCodeView(QObject* parent = nullptr) : Control(parent) {}
    RW_STORED(QString, data, setData, QString())
    RW_STORED(int, errorCorrectionLevel, setErrorCorrectionLevel, QrCodeErrorCorrection::Medium)
};

}  // namespace wm::rillwork::multimedia

#endif
