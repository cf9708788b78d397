#include "pavui/AnimatedImageView.h"

#include "pavui/createImageView.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

namespace pavui {
namespace {

using wm::rillwork::ScalingMethod;

const int st_startAnchor = 0;
const int st_seekNow = 1;
const int st_seekLoopEnd = 2;

// The platform's scaling method of each Type, in Type's order.
const int st_scaling[] = {ScalingMethod::AspectFit, ScalingMethod::AspectFill, ScalingMethod::Fill,
                          ScalingMethod::None};

}  // namespace

AnimatedImageView::AnimatedImageView(QObject* parent) : AnimatedImageView(QString(), -1, -1, parent) {}

AnimatedImageView::AnimatedImageView(const QString& source, int timeToSoftStop, int timeToHardStop, QObject* parent,
                                     TimerFactory timers)
    : CustomControl(parent),
      m_source(source),
      m_timeToSoftStop(timeToSoftStop),
      m_timeToHardStop(timeToHardStop),
      m_timers(timers ? std::move(timers) : TimerFactory(iface::createTimerScheduler)) {
    m_imageView = createImageView(m_source);
    m_imageView->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    m_imageView->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
    m_imageView->setLeftMargin(0);
    m_imageView->setRightMargin(0);
    m_imageView->setTopMargin(0);
    m_imageView->setBottomMargin(0);
    setRoot(m_imageView);
}

AnimatedImageView::~AnimatedImageView() = default;

wm::rillwork::Image AnimatedImageView::image() const { return m_imageView->image(); }

void AnimatedImageView::setImage(const wm::rillwork::Image& image) {
    if (image.isNull()) return;
    resetAnimation();
    m_imageView->setImage(image);
    startAnimation();
}

QUrl AnimatedImageView::imageSource() const { return m_imageView->imageSource(); }

void AnimatedImageView::setImageSource(const QUrl& url) {
    if (url.isEmpty()) return;
    resetAnimation();
    m_imageView->setImageSource(url);
    startAnimation();
}

int AnimatedImageView::scalingMethod() const {
    for (int type = AspectFit; type <= None; ++type)
        if (st_scaling[type] == m_imageView->scalingMethod()) return type;
    return None;
}

void AnimatedImageView::setScalingMethod(int type) {
    m_imageView->setScalingMethod(st_scaling[type >= AspectFit && type <= None ? type : None]);
}

wm::rillwork::Image AnimatedImageView::prv_shownImage() const {
    if (!m_imageView->image().isNull()) return m_imageView->image();
    if (m_imageView->imageSource().isEmpty()) return wm::rillwork::Image();
    return wm::rillwork::Image(m_imageView->imageSource());
}

bool AnimatedImageView::prv_animating() const { return m_animator && !m_animator->animatedImage().isNull(); }

void AnimatedImageView::prv_dropTimers() {
    for (QSharedPointer<iface::Scheduler>* timer : {&m_softStopTimer, &m_hardStopTimer}) {
        if (!*timer) continue;
        (*timer)->stop();
        // The timer may be the one whose time-out runs now: it goes on the next turn.
        QTimer::singleShot(0, QCoreApplication::instance(), [old = std::move(*timer)] {});
    }
}

QSharedPointer<iface::Scheduler> AnimatedImageView::prv_startTimer(int ms, void (AnimatedImageView::*slot)()) {
    QSharedPointer<iface::Scheduler> timer = m_timers();
    timer->connectTimeout(this, slot);
    timer->start(ms);
    return timer;
}

void AnimatedImageView::startAnimation() {
    prv_dropTimers();
    delete m_animator;
    m_animator = new wm::rillwork::ImageAnimator(this);
    const wm::rillwork::Image shown = prv_shownImage();
    if (!shown.isNull()) {
        m_animator->setAnimatedImage(shown);
        m_animator->play();
    }
    if (m_timeToSoftStop != -1) m_softStopTimer = prv_startTimer(m_timeToSoftStop, &AnimatedImageView::softStop);
}

void AnimatedImageView::softStop() {
    prv_dropTimers();
    if (!prv_animating()) return;
    if (m_timeToHardStop == 0) {
        hardStop();
        return;
    }
    m_animator->stop(st_startAnchor, st_seekLoopEnd);
    if (m_timeToHardStop != -1) m_hardStopTimer = prv_startTimer(m_timeToHardStop, &AnimatedImageView::hardStop);
}

void AnimatedImageView::hardStop() {
    if (prv_animating()) m_animator->stop(st_startAnchor, st_seekNow);
}

void AnimatedImageView::resetAnimation() {
    prv_dropTimers();
    hardStop();
    if (!prv_animating()) return;
    m_animator->play();
    delete m_animator;
}

}  // namespace pavui
