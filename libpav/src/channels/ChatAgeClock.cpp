#include "pavui/channels/ChatAgeClock.h"

#include "iface/ObservableTracker.h"
#include "iface/Scheduler.h"

#include <algorithm>
#include <climits>

namespace pavui {

ChatAgeClock::ChatAgeClock(QSharedPointer<iface::Scheduler> scheduler)
    : m_scheduler(scheduler ? std::move(scheduler) : iface::createTimerScheduler()), m_tick(new iface::ObservableImpl) {
    m_scheduler->connectTimeout(this, &ChatAgeClock::timerCompleted);
}

ChatAgeClock::~ChatAgeClock() { m_scheduler->stop(); }

qint64 ChatAgeClock::nowSeconds() const { return m_scheduler->now() / 1000; }

bool ChatAgeClock::isInactive(qint64 timestamp) {
    iface::ObservableTracker::noteRead(m_tick.data());
    const qint64 now = nowSeconds();
    // The answer changes when the distance crosses the limit: from inactive to active while the
    // time is far before a future timestamp, from active to inactive one second past the limit.
    qint64 change = -1;
    if (now < timestamp - st_activeSeconds)
        change = timestamp - st_activeSeconds;
    else if (now <= timestamp + st_activeSeconds)
        change = timestamp + st_activeSeconds + 1;
    if (change > 0 && change < LLONG_MAX / 1000) {
        m_deadlines.insert(change * 1000);
        prv_arm();
    }
    return qAbs(now - timestamp) > st_activeSeconds;
}

void ChatAgeClock::prv_arm() {
    if (m_deadlines.empty()) return;
    const qint64 next = *m_deadlines.begin();
    if (next == m_armed) return;
    m_armed = next;
    m_scheduler->start(int(std::clamp<qint64>(next - m_scheduler->now(), 0, INT_MAX)));
}

void ChatAgeClock::timerCompleted() {
    m_armed = -1;
    const qint64 now = m_scheduler->now();
    bool passed = false;
    while (!m_deadlines.empty() && *m_deadlines.begin() <= now) {
        m_deadlines.erase(m_deadlines.begin());
        passed = true;
    }
    // A long wait is cut into timer-sized parts.
    prv_arm();
    if (passed) m_tick->notifyObservers();
}

}  // namespace pavui
