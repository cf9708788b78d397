#include "platform/rillwork/ImageView.h"

#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/SceneActivity.h"

#include <QFile>
#include <QImageReader>
#include <QTimer>

namespace wm::rillwork {

void ImageView::setImage(Image const& image) {
    m_image = image;
    m_showsImage = true;
    SceneActivity::touch();
}

void ImageView::setImageSource(QUrl const& source) {
    m_imageSource = source;
    m_showsImage = false;
    SceneActivity::touch();
}

void ImageView::resetImage() {
    m_image = Image();
    m_showsImage = false;
    SceneActivity::touch();
}

void ImageView::resetImageSource() {
    m_imageSource = QUrl();
    m_showsImage = true;
    SceneActivity::touch();
}

ImageTracker::ImageTracker(QUrl const& source, QObject* parent) : QObject(parent), m_source(source) {
    QTimer::singleShot(0, this, &ImageTracker::prv_load);
}

void ImageTracker::prv_load() {
    QString file = AssetResolver::localFile(m_source);
    if (file.isEmpty() || !QFile::exists(file)) {
        m_state = ResourceState::ErrorNotFound;
    } else if (!QImageReader(file).canRead()) {
        m_state = ResourceState::ErrorInvalidFormat;
    } else {
        m_image = Image(m_source);
        m_state = ResourceState::Loaded;
    }
    emit stateChanged(m_state);
}

void ImageAnimator::stop(int anchor, int seekMode) {
    Q_UNUSED(anchor);
    m_seekMode = seekMode;
    m_playing = false;
}

}  // namespace wm::rillwork
