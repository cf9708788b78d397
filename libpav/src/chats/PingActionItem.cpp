#include "pavui/chats/PingActionItem.h"

#include "iface/Scheduler.h"

namespace pavui {

namespace {
const int st_windowMs = 60000;
}  // namespace

PingActionItem::PingActionItem(QObject* parent, QSharedPointer<iface::Scheduler> clock)
    : wm::rillwork::ActionItem(parent), m_clock(clock ? clock : iface::createTimerScheduler()) {
    m_clock->connectTimeout(this, &PingActionItem::timerCompleted);
    connect(this, &wm::rillwork::AbstractActionItem::triggered, this, &PingActionItem::increasePingCount);
}

PingActionItem::~PingActionItem() { m_clock->stop(); }

void PingActionItem::increasePingCount() {
    ++m_pingCount;
    setEnabled(m_pingCount < m_maxPings);
    m_expiries.append(m_clock->now() + st_windowMs);
    if (m_expiries.size() == 1) prv_scheduleNext();
}

void PingActionItem::decreasePingCount() {
    --m_pingCount;
    setEnabled(m_pingCount < m_maxPings);
}

void PingActionItem::timerCompleted() {
    const long long now = m_clock->now();
    while (!m_expiries.isEmpty() && m_expiries.first() <= now) {
        m_expiries.removeFirst();
        decreasePingCount();
    }
    prv_scheduleNext();
}

void PingActionItem::prv_scheduleNext() {
    if (m_expiries.isEmpty()) return;
    m_clock->start(int(qMax(0LL, m_expiries.first() - m_clock->now())));
}

}  // namespace pavui
