#include "iface/TimestampScheduler.h"

#include "iface/ObservableTracker.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>

#include <algorithm>
#include <climits>

namespace iface {

namespace {

class QTimerScheduler : public Scheduler {
public:
    QTimerScheduler() { m_timer.setSingleShot(true); }
    void start(int delayMs) override { m_timer.start(delayMs); }
    void stop() override { m_timer.stop(); }
    long long now() override { return QDateTime::currentMSecsSinceEpoch(); }

private:
    bool pro_connectTimeout(QObject* receiver, TimeoutSlot slot) override {
        return QObject::connect(&m_timer, &QTimer::timeout, receiver, slot);
    }

    QTimer m_timer;
};

// Timer delays are 32-bit: a longer validity waits the longest delay and is looked at again then.
int timerDelay(long long ms) { return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX)); }

}  // namespace

QSharedPointer<Scheduler> createTimerScheduler() { return QSharedPointer<Scheduler>(new QTimerScheduler); }

TimeObservable::~TimeObservable() {
    if (m_heapId != -1 && m_scheduler) m_scheduler->forget(m_heapId);
}

TimestampScheduler::TimestampScheduler(QSharedPointer<Scheduler> timer)
    : m_cache([this](const long long& timestamp) {
          return QExplicitlySharedDataPointer<TimeObservable>(new TimeObservable(this, timestamp));
      }),
      m_timer(std::move(timer)) {
    if (m_timer) m_timer->connectTimeout(this, &TimestampScheduler::timerCompleted);
}

TimestampScheduler::~TimestampScheduler() {
    // Observables may outlive the scheduler in someone's read set: they must not call back.
    for (TimeObservable* o : m_observables)
        if (o) {
            o->m_heapId = -1;
            o->m_scheduler = nullptr;
        }
}

void TimestampScheduler::forget(int heapId) {
    m_deadlines.remove(heapId);
    if (heapId < m_observables.size()) m_observables[heapId] = nullptr;
}

QString TimestampScheduler::format(long long timestamp, const TimeRangeFormatter& formatter) {
    if (!m_timer) {
        m_timer.reset(new QTimerScheduler);
        m_timer->connectTimeout(this, &TimestampScheduler::timerCompleted);
    }
    QExplicitlySharedDataPointer<TimeObservable> observable = m_cache.get(timestamp);
    ObservableTracker::noteRead(observable.data());
    const long long now = m_timer->now();
    const TimeRangeFormatter::Result result = formatter.format(timestamp, now);
    if (result.second == -1) return result.first;
    const long long deadline = now + result.second;
    if (m_deadlines.size() == 0 || deadline < m_deadlines.key(m_deadlines.top()))
        m_timer->start(timerDelay(result.second));
    if (observable->m_heapId != -1) {
        // Texts of one timestamp share its observable: the one that expires first wakes them all.
        if (deadline < m_deadlines.key(observable->m_heapId)) m_deadlines.update(observable->m_heapId, deadline);
        return result.first;
    }
    const int id = m_deadlines.insert(deadline);
    observable->m_heapId = id;
    while (m_observables.size() <= id) m_observables.append(nullptr);
    m_observables[id] = observable.data();
    return result.first;
}

void TimestampScheduler::timerCompleted() {
    if (m_deadlines.size() == 0) return;
    const int id = m_deadlines.top();
    m_deadlines.remove(id);
    TimeObservable* observable = m_observables.value(id, nullptr);
    if (id < m_observables.size()) m_observables[id] = nullptr;
    if (observable) observable->m_heapId = -1;
    if (m_deadlines.size() != 0) m_timer->start(timerDelay(m_deadlines.key(m_deadlines.top()) - m_timer->now()));
    if (observable) {
        // Observers may drop the last handle while being told.
        QExplicitlySharedDataPointer<TimeObservable> hold(observable);
        observable->notifyObservers();
    }
}

}  // namespace iface
