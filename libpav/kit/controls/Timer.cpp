#include "pavui/Timer.h"

#include <QtCore/QTimer>

namespace pavui {

Timer::Timer(QObject* parent) : CustomControl(parent), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Timer::timerCompleted);
}

Timer::~Timer() = default;

bool Timer::isSingleShot() const { return m_timer->isSingleShot(); }

void Timer::setSingleShot(bool singleShot) { m_timer->setSingleShot(singleShot); }

bool Timer::isActive() const { return m_timer->isActive(); }

void Timer::start() { m_timer->start(m_interval); }

void Timer::stop() { m_timer->stop(); }

void Timer::restart() { start(); }

}  // namespace pavui
