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

namespace {

QList<ImageAnimator*>& prv_animators() {
    static QList<ImageAnimator*> st_animators;
    return st_animators;
}

}  // namespace

ImageAnimator::ImageAnimator(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ImageAnimator::prv_step);
    prv_animators() << this;
}

ImageAnimator::~ImageAnimator() { prv_animators().removeAll(this); }

void ImageAnimator::setAnimatedImage(Image const& image) {
    stop();
    m_image = image;
    m_delays = image.frameDelays();
    m_frame = 0;
}

void ImageAnimator::play() {
    m_playing = !m_image.isNull();
    m_toLoopEnd = false;
    m_frame = 0;
    SceneActivity::touch();
    if (m_playing && !m_delays.isEmpty()) m_timer->start(m_delays.first());
}

void ImageAnimator::stop(int anchor, int seekMode) {
    m_seekMode = seekMode;
    m_playing = false;
    m_anchor = anchor;
    // The loop it is in plays out.
    m_toLoopEnd = seekMode == 2 && m_timer->isActive();
    if (m_toLoopEnd) return;
    m_timer->stop();
    if (anchor == 0) m_frame = 0;
    SceneActivity::touch();
}

void ImageAnimator::prv_step() {
    SceneActivity::touch();
    int const last = int(m_delays.size()) - 1;
    if (m_toLoopEnd && m_frame == last) {
        m_toLoopEnd = false;
        if (m_anchor == 0) m_frame = 0;
        return;
    }
    m_frame = m_frame == last ? 0 : m_frame + 1;
    m_timer->start(m_delays[m_frame]);
}

int ImageAnimator::frameOf(Image const& image, QUrl const& source) {
    for (ImageAnimator const* animator : prv_animators()) {
        bool const same = (!image.isNull() && animator->m_image == image) ||
                          (!source.isEmpty() && animator->m_image.source() == source);
        if (same) return animator->frame();
    }
    return 0;
}

}  // namespace wm::rillwork
