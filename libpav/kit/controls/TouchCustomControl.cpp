#include "pavui/TouchCustomControl.h"

#include "pav/Log.h"
#include "platform/rillwork/Events.h"

#include <cmath>

namespace pavui {

TouchCustomControl::TouchCustomControl(QObject* parent, QSharedPointer<iface::Scheduler> clock)
    : CustomControl(parent), m_clock(clock ? clock : iface::createTimerScheduler()) {
    m_clock->connectTimeout(this, &TouchCustomControl::tapTimeout);
    setTouchBlocked(false);
}

void TouchCustomControl::setTouchBlocked(bool blocked) {
    disconnect(m_touchConnection);
    if (!blocked) m_touchConnection = connect(this, &VisualNode::touch, this, &TouchCustomControl::onTouch);
}

int TouchCustomControl::prv_elapsed() const { return static_cast<int>(m_clock->now() - m_dragStart); }

void TouchCustomControl::onTouch(wm::rillwork::TouchEvent* event) {
    PAV_USER_EVENT("onTouch");
    const float x = event->screenX(), y = event->screenY();
    if (event->isCancel()) {
        onCancel(x, y, prv_elapsed());
        m_state = Idle;
        return;
    }
    switch (m_state) {
    case Idle:
        if (!event->isDown()) return;
        m_startX = m_lastX = x;
        m_startY = y;
        m_state = Pressed;
        onPress(x, y);
        return;
    case Pressed: prv_pressed(event); return;
    default: prv_dragging(event);
    }
}

void TouchCustomControl::prv_pressed(wm::rillwork::TouchEvent* event) {
    const float x = event->screenX(), y = event->screenY();
    if (event->isMove()) {
        if (static_cast<int>(std::fabs(m_startY - y)) >= m_threshold) return;
        m_deltaX = m_startX - x;
        if (std::fabs(m_deltaX) <= m_threshold) return;
        onDragStart(x, y);
        m_state = Dragging;
        m_startX = m_lastX = x;
        m_dragStart = m_clock->now();
    } else if (event->isUp()) {
        if (m_tapPending) {
            m_tapPending = false;
            m_clock->stop();
            onDoubleTap(x, y);
            m_state = Idle;
        } else {
            m_tapPending = true;
            m_clock->start(st_tapDelayMs);
        }
    } else if (event->isDown() && m_tapPending && x - m_startX > m_threshold) {
        m_tapPending = false;
        m_clock->stop();
    }
}

void TouchCustomControl::prv_dragging(wm::rillwork::TouchEvent* event) {
    const float x = event->screenX(), y = event->screenY();
    m_deltaX = x - m_startX;
    if (event->isUp()) {
        m_state = Idle;
        onDragEnd(x, y, prv_elapsed());
    } else {
        onDragMove(x, y);
    }
}

void TouchCustomControl::tapTimeout() {
    if (!m_tapPending) return;
    m_tapPending = false;
    m_state = Idle;
    onTap(m_startX, m_startY);
}

}  // namespace pavui
