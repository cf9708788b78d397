#include "pavui/PictureCropper.h"

#include "pav/Log.h"
#include "pavui/ImageRotator.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/system/SystemToast.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>

namespace pavui {

namespace {

const unsigned st_maxSide = 2048;
const float st_viewSide = 700;
const unsigned st_quality = 100;

const char* const st_supported[] = {"png", "jpg", "jpe", "jpeg", "bmp", "xbm", "wbmp", "tif", "tiff"};
// Suffixes the image library writes; other pictures are written as PNG.
const char* const st_writable[] = {"png", "jpg", "jpeg", "bmp", "tif"};

bool listed(const QString& suffix, const char* const* begin, const char* const* end) {
    for (auto it = begin; it != end; ++it)
        if (suffix == QLatin1String(*it)) return true;
    return false;
}

QString withoutScheme(QString path) {
    if (path.startsWith(QLatin1String("file://"))) path.remove(0, 7);
    return path;
}

// Scaling, turning and writing want direct colour: a palette picture is decoded into it.
int directColour(std::uintptr_t, img_t* img, const img_format_t* formats, unsigned count) {
    if (count > 0 && (formats[0] & IMG_FMT_PALETTE)) {
        img->flags |= IMG_FORMAT;
        img->format = IMG_FMT_ARGB8888;
    }
    return 0;
}

// The library attached for one job, and the pictures it decoded or made; all go on every way out.
class Job {
public:
    explicit Job(img_lib_t& library) : m_library(library) { m_attached = img_lib_attach(&m_library) == IMG_ERR_OK; }
    ~Job() {
        for (img_t& picture : m_pictures) img_free(&picture);
        if (m_attached) img_lib_detach(m_library);
        m_library = nullptr;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // A fresh, empty picture owned by the job.
    img_t* picture() {
        m_pictures[m_used] = img_t();
        return &m_pictures[m_used++];
    }
    // The decoded picture, owned by the job; null, logged, when the library is not attached or
    // cannot decode the file.
    img_t* load(const QString& path) {
        if (!m_attached) {
            PAV_LOG(pav::LogFilter::Warning) << "Could not attach to ImgLib";
            return nullptr;
        }
        img_t* into = picture();
        const img_decode_callouts_t callouts{&directColour, 0};
        const int result = img_load_file(m_library, QFile::encodeName(path).constData(), &callouts, into);
        if (result == IMG_ERR_OK) return into;
        PAV_LOG(pav::LogFilter::Warning) << "Error decoding image. Error: " << result;
        return nullptr;
    }
    // The picture scaled to exactly the size.
    int resize(const img_t& source, unsigned width, unsigned height, img_t* into) {
        into->flags = IMG_W | IMG_H | IMG_QUALITY;
        into->w = width;
        into->h = height;
        into->quality = st_quality;
        return img_resize_fs(&source, into);
    }

private:
    img_lib_t& m_library;
    bool m_attached = false;
    img_t m_pictures[3] = {};
    int m_used = 0;
};

}  // namespace

PictureCropper::PictureCropper(const QString& originalUrl, bool resize) : m_originalUrl(originalUrl), m_resize(resize) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///PictureCropper.qml")));
    m_currentUrl = prepareImage(m_originalUrl, int(ImageRotator::exifRotation(withoutScheme(m_originalUrl))));
    if (root()) {
        m_cropIndicator = root()->findChild<wm::rillwork::ActivityIndicator*>(QStringLiteral("cropIndicator"));
        m_indicatorPlate = root()->findChild<wm::rillwork::Container*>(QStringLiteral("indicatorPlate"));
        m_cropControlImage = root()->findChild<wm::rillwork::ImageView*>(QStringLiteral("cropControlImage"));
    }
    m_tracker = new wm::rillwork::ImageTracker(QUrl::fromLocalFile(m_currentUrl), root() ? root() : this);
    if (m_tracker->state() == wm::rillwork::ResourceState::Loaded)
        onStateChanged(wm::rillwork::ResourceState::Loaded);
    else
        connect(m_tracker, &wm::rillwork::ImageTracker::stateChanged, this, &PictureCropper::onStateChanged);
    if (!isSupported(m_originalUrl)) {
        m_toast.reset(new wm::system::SystemToast);
        m_toast->setBody(tr("This format is not supported for cropping."));
        m_toast->setPosition(wm::system::SystemUiPosition::BottomCenter);
        m_toast->setModality(wm::system::SystemUiModality::Global);
        m_toast->show();
    }
}

PictureCropper::~PictureCropper() { m_watcher.waitForFinished(); }

bool PictureCropper::isSupported(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return listed(suffix, std::begin(st_supported), std::end(st_supported));
}

QString PictureCropper::workDirectory() {
    const QString path = QDir::homePath() + QStringLiteral("/tmp/crop");
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QVariant PictureCropper::prv_rootProperty(const char* name) const {
    return root() ? root()->property(name) : QVariant();
}

void PictureCropper::prv_setRootProperty(const char* name, const QVariant& value) {
    if (root()) root()->setProperty(name, value);
}

int PictureCropper::cropSize() const { return prv_rootProperty("cropSize").toInt(); }
float PictureCropper::scale() const { return prv_rootProperty("contentScale").toFloat(); }
QRect PictureCropper::viewableArea() const {
    const QVariant area = prv_rootProperty("viewableArea");
    const int type = area.userType();
    return type == QMetaType::QRect || type == QMetaType::QRectF ? area.toRect() : QRect();
}
void PictureCropper::setCropSize(int size) { prv_setRootProperty("cropSize", size); }
void PictureCropper::setScale(float scale) { prv_setRootProperty("contentScale", scale); }
void PictureCropper::setViewableArea(QRect area) { prv_setRootProperty("viewableArea", area); }

QString PictureCropper::formatSize(double size) { return QString::number(size, 'g', 6); }

QString PictureCropper::prv_write(const img_t& picture, const QString& prefix, const QString& path) {
    QFileInfo name(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    QString fileName = name.fileName();
    if (!listed(name.suffix().toLower(), std::begin(st_writable), std::end(st_writable)))
        fileName = name.completeBaseName() + QStringLiteral(".png");
    QTemporaryFile file(workDirectory() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX_") + fileName);
    file.setAutoRemove(false);
    if (!file.open()) {
        PAV_LOG(pav::LogFilter::Warning) << "Failed to write image. Error: " << IMG_ERR_IO;
        return QString();
    }
    const QString written = file.fileName();
    file.close();
    img_t copy = picture;
    const int result = img_write_file(m_library, QFile::encodeName(written).constData(), &copy);
    if (result != IMG_ERR_OK) {
        PAV_LOG(pav::LogFilter::Warning) << "Failed to write image. Error: " << result;
        QFile::remove(written);
        return QString();
    }
    return written;
}

QString PictureCropper::prepareImage(const QString& url, int rotation) {
    m_croppedUrl.clear();
    const QString path = withoutScheme(url);
    Job job(m_library);
    img_t* picture = job.load(path);
    if (!picture) return path;
    if (picture->w > st_maxSide || picture->h > st_maxSide) {
        unsigned width = picture->w, height = picture->h;
        if (width > st_maxSide) {
            height = unsigned(quint64(height) * st_maxSide / width);
            width = st_maxSide;
        }
        if (height > st_maxSide) {
            width = unsigned(quint64(width) * st_maxSide / height);
            height = st_maxSide;
        }
        img_t* resized = job.picture();
        const int result = job.resize(*picture, width, height, resized);
        if (result != IMG_ERR_OK) {
            PAV_LOG(pav::LogFilter::Warning) << "Failed to resize image. Error: " << result;
            emit failed(tr("Failed to resize picture"));
            return path;
        }
        picture = resized;
    }
    if (const std::int32_t angle = ImageRotator::rotationAngle(rotation)) {
        img_t* turned = job.picture();
        turned->flags = IMG_QUALITY;
        turned->quality = st_quality;
        const int result = img_rotate_ortho(picture, turned, angle);
        if (result != IMG_ERR_OK) {
            PAV_LOG(pav::LogFilter::Warning) << "Failed to rotate image. Error: " << result;
            emit failed(tr("Failed to rotate picture"));
            return path;
        }
        picture = turned;
    }
    const QString written = prv_write(*picture, QStringLiteral("resized_"), path);
    return written.isEmpty() ? path : written;
}

bool PictureCropper::performCrop(const QString& path, const QRect& cropArea, float scale) {
    m_croppedUrl.clear();
    const QString source = withoutScheme(path);
    Job job(m_library);
    const img_t* picture = job.load(source);
    if (!picture) return false;
    const unsigned w = picture->w, h = picture->h;
    const float x1 = cropArea.left(), y1 = cropArea.top(), x2 = cropArea.right(), y2 = cropArea.bottom();
    const float ratio = (w > h ? y2 - y1 + 1 : x2 - x1 + 1) / float(w > h ? h : w);
    auto pixel = [&](float view) {
        const float unscaled = ratio != 0 ? view / ratio : view;
        return unsigned(unscaled / scale);
    };
    const unsigned x = pixel(x1), y = pixel(y1);
    const unsigned width = pixel(x2 + 1) - x, height = pixel(y2 + 1) - y;
    PAV_LOG(pav::LogFilter::Info) << "performCrop scale " << scale << " area " << cropArea << " source " << w << "x"
                                  << h << " pixels " << x << "," << y << " " << width << "x" << height;
    img_t* cropped = job.picture();
    cropped->flags = IMG_W | IMG_H | IMG_QUALITY;
    cropped->w = width;
    cropped->h = height;
    cropped->quality = st_quality;
    int result = img_crop(picture, cropped, x, y);
    if (result != IMG_ERR_OK) {
        PAV_LOG(pav::LogFilter::Warning) << "Failed to crop image. Error: " << result;
        emit failed(tr("Failed to crop picture"));
        return false;
    }
    if (m_resize) {
        img_t* resized = job.picture();
        result = job.resize(*cropped, unsigned(x2 - x1 + 1), unsigned(y2 - y1 + 1), resized);
        if (result != IMG_ERR_OK) {
            PAV_LOG(pav::LogFilter::Warning) << "Failed to resize image. Error: " << result;
            emit failed(tr("Failed to resize picture"));
            return false;
        }
        cropped = resized;
    }
    const QString written = prv_write(*cropped, QStringLiteral("cropped_"), source);
    if (written.isEmpty()) return false;
    m_croppedUrl = written;
    return true;
}

void PictureCropper::cropImage() {
    const QRect area = viewableArea();
    const int side = cropSize();
    cropImage(m_originalUrl,
              QRect(QPoint(area.left(), area.top()), QPoint(area.left() + side - 1, area.top() + side - 1)), scale());
}

void PictureCropper::cropImage(const QString& currentUrl, const QRect& cropArea, float scale) {
    PAV_LOG(pav::LogFilter::Info) << "cropImage";
    if (!isSupported(currentUrl)) {
        m_croppedUrl = m_originalUrl;
        onCropCompleted();
        return;
    }
    m_watcher.disconnect(this);
    m_future = QtConcurrent::run([this, cropArea, scale] { return performCrop(m_currentUrl, cropArea, scale); });
    m_watcher.setFuture(m_future);
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PictureCropper::onCropCompleted);
    if (m_cropIndicator) m_cropIndicator->setOpacity(1.0f);
    if (m_indicatorPlate) {
        m_indicatorPlate->setOpacity(0.7f);
        m_indicatorPlate->setTouchPropagationMode(0);
    }
    if (m_cropIndicator) m_cropIndicator->start();
}

void PictureCropper::onCropCompleted() {
    if (m_cropIndicator) {
        m_cropIndicator->stop();
        m_cropIndicator->setOpacity(0);
    }
    if (m_indicatorPlate) {
        m_indicatorPlate->setOpacity(0);
        m_indicatorPlate->setTouchPropagationMode(1);
    }
    emit imageCropped(m_croppedUrl, m_originalUrl);
}

void PictureCropper::onStateChanged(wm::rillwork::ResourceState::Type state) {
    if (state != wm::rillwork::ResourceState::Loaded || !m_cropControlImage) return;
    const QSize size = QImageReader(m_currentUrl).size();
    if (size.width() <= size.height())
        m_cropControlImage->setPreferredWidth(st_viewSide);
    else
        m_cropControlImage->setPreferredHeight(st_viewSide);
    m_cropControlImage->setImage(m_tracker->image());
}

}  // namespace pavui
