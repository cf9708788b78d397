// The control that cuts a square out of a picture file. The picture is prepared once, on the UI
// thread: limited to 2048 pixels a side and turned upright by its EXIF orientation. The crop runs on
// the thread pool; imageCropped follows on the UI thread, with an empty path after a failure. Both
// files are written under fresh names into the private folder workDirectory() and belong to the
// receiver of imageCropped.
#ifndef PAVUI_PICTURECROPPER_H
#define PAVUI_PICTURECROPPER_H

#include "platform/img/img.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QRect>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class ActivityIndicator;
class Container;
}  // namespace wm::rillwork
namespace wm::system {
class SystemToast;
}

namespace pavui {

class PictureCropper : public wm::rillwork::CustomControl {
    Q_OBJECT
    Q_PROPERTY(int cropSize READ cropSize WRITE setCropSize)
    Q_PROPERTY(float scale READ scale WRITE setScale)
    Q_PROPERTY(QRect viewableArea READ viewableArea WRITE setViewableArea)
public:
    // originalUrl is a local path, possibly with "file://" in front; with resize the cropped picture
    // is scaled to the crop frame's size.
    PictureCropper(const QString& originalUrl, bool resize);
    ~PictureCropper() override;

    // The document root's "cropSize", "contentScale" and "viewableArea".
    int cropSize() const;
    float scale() const;
    QRect viewableArea() const;

    QString originalUrl() const { return m_originalUrl; }
    // The prepared picture shown and cropped.
    QString currentUrl() const { return m_currentUrl; }
    QSharedPointer<wm::system::SystemToast> toast() const { return m_toast; }

    // The lower-cased suffix is one the cropper takes.
    static bool isSupported(const QString& path);
    // The folder of the prepared and cropped files: HOME/tmp/crop, made with mode 0700.
    static QString workDirectory();

    // Writes the path's picture, at most 2048 pixels a side and turned clockwise by the degrees, to a
    // fresh file in workDirectory() and returns its path; on failure the path without "file://".
    QString prepareImage(const QString& path, int rotation);
    // Crops the view-unit rectangle (ends included) of the prepared picture shown at the scale;
    // true once croppedUrl holds the written file. Any thread.
    bool performCrop(const QString& path, const QRect& cropArea, float scale);

    Q_INVOKABLE void cropImage();
    Q_INVOKABLE void cropImage(const QString& currentUrl, const QRect& cropArea, float scale);
    Q_INVOKABLE QString formatSize(double size);

signals:
    void imageCropped(QString croppedUrl, QString originalUrl);
    void failed(QString message);

public slots:
    void setCropSize(int size);
    void setScale(float scale);
    void setViewableArea(QRect area);
    void onCropCompleted();
    void onStateChanged(wm::rillwork::ResourceState::Type state);

private:
    QVariant prv_rootProperty(const char* name) const;
    void prv_setRootProperty(const char* name, const QVariant& value);
    // Writes the picture to a fresh file named after the path's last component; "" on failure.
    QString prv_write(const img_t& picture, const QString& prefix, const QString& path);

    QString m_originalUrl;
    QString m_currentUrl;
    bool m_resize;
    QString m_croppedUrl;
    QFuture<bool> m_future;
    QFutureWatcher<bool> m_watcher;
    wm::rillwork::ActivityIndicator* m_cropIndicator = nullptr;
    wm::rillwork::Container* m_indicatorPlate = nullptr;
    wm::rillwork::ImageView* m_cropControlImage = nullptr;
    wm::rillwork::ImageTracker* m_tracker = nullptr;
    img_lib_t m_library = nullptr;
    QSharedPointer<wm::system::SystemToast> m_toast;
};

}  // namespace pavui

#endif
