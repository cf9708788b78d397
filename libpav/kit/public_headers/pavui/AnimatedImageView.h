// An image view that plays an animated image for a limited time: after the soft-stop time it
// finishes the running loop (or stops at once when the hard-stop time is 0), and the hard-stop
// time after that it stops at once. −1 means no such time. Each start or stop replaces the
// animator and the timers.
#ifndef PAVUI_ANIMATEDIMAGEVIEW_H
#define PAVUI_ANIMATEDIMAGEVIEW_H

#include "iface/Scheduler.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

namespace pavui {

class AnimatedImageView : public wm::rillwork::CustomControl {
    Q_OBJECT
    Q_PROPERTY(QVariant image READ imageVariant WRITE setImageVariant)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(int scalingMethod READ scalingMethod WRITE setScalingMethod)
    Q_PROPERTY(int timeToSoftStop READ timeToSoftStop WRITE setTimeToSoftStop)
    Q_PROPERTY(int timeToHardStop READ timeToHardStop WRITE setTimeToHardStop)
public:
    enum Type { AspectFit = 0, AspectFill = 1, Fill = 2, None = 3 };
    Q_ENUM(Type)
    // Makes the single-shot timer of each stop; a QTimer without one.
    using TimerFactory = std::function<QSharedPointer<iface::Scheduler>()>;

    explicit AnimatedImageView(QObject* parent = nullptr);
    AnimatedImageView(const QString& source, int timeToSoftStop, int timeToHardStop, QObject* parent = nullptr,
                      TimerFactory timers = TimerFactory());
    ~AnimatedImageView() override;

    wm::rillwork::Image image() const;
    // A null image is ignored; any other is shown and played from the start.
    void setImage(const wm::rillwork::Image& image);
    QUrl imageSource() const;
    // An empty URL is ignored; any other is shown and played from the start.
    void setImageSource(const QUrl& url);
    int scalingMethod() const;
    void setScalingMethod(int type);
    int timeToSoftStop() const { return m_timeToSoftStop; }
    void setTimeToSoftStop(int ms) { m_timeToSoftStop = ms; }
    int timeToHardStop() const { return m_timeToHardStop; }
    void setTimeToHardStop(int ms) { m_timeToHardStop = ms; }

    wm::rillwork::ImageView* imageView() const { return m_imageView; }
    wm::rillwork::ImageAnimator* animator() const { return m_animator; }

public slots:
    void startAnimation();
    void softStop();
    void hardStop();
    void stopAnimation() { softStop(); }
    void resetAnimation();

private:
    QVariant imageVariant() const { return QVariant::fromValue(image()); }
    void setImageVariant(const QVariant& value) { setImage(value.value<wm::rillwork::Image>()); }
    // The shown image, else the image of the shown source.
    wm::rillwork::Image prv_shownImage() const;
    bool prv_animating() const;
    void prv_dropTimers();
    QSharedPointer<iface::Scheduler> prv_startTimer(int ms, void (AnimatedImageView::*slot)());

    QString m_source;
    int m_timeToSoftStop = -1;
    int m_timeToHardStop = -1;
    QPointer<wm::rillwork::ImageAnimator> m_animator;
    QSharedPointer<iface::Scheduler> m_softStopTimer;
    QSharedPointer<iface::Scheduler> m_hardStopTimer;
    wm::rillwork::ImageView* m_imageView = nullptr;
    TimerFactory m_timers;
};

}  // namespace pavui

#endif
