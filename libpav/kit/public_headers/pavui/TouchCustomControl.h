// A custom control that turns raw touch events into press, tap, double tap, drag and cancel calls
// for its subclasses. The tap timer and the drag clock come from one scheduler.
#ifndef PAVUI_TOUCHCUSTOMCONTROL_H
#define PAVUI_TOUCHCUSTOMCONTROL_H

#include "iface/Scheduler.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class TouchEvent;
}

namespace pavui {

class TouchCustomControl : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    enum State { Idle = 0, Pressed = 1, Dragging = 2 };
    static const int st_tapDelayMs = 500;

    // Without a scheduler a QTimer and the wall clock serve.
    explicit TouchCustomControl(QObject* parent = nullptr,
                                QSharedPointer<iface::Scheduler> clock = QSharedPointer<iface::Scheduler>());
    // A blocked control hears no touches.
    void setTouchBlocked(bool blocked);
    int state() const { return m_state; }

public slots:
    void onTouch(wm::rillwork::TouchEvent* event);
    void tapTimeout();

protected:
    virtual void onDragStart(float, float) {}
    virtual void onDragMove(float, float) {}
    virtual void onDragEnd(float, float, int) {}
    virtual void onTap(float, float) {}
    virtual void onDoubleTap(float, float) {}
    virtual void onCancel(float, float, int) {}
    virtual void onPress(float, float) {}

    float m_startX = 0;
    float m_lastX = 0;
    float m_startY = 0;
    float m_deltaX = 0;

private:
    int prv_elapsed() const;
    void prv_pressed(wm::rillwork::TouchEvent* event);
    void prv_dragging(wm::rillwork::TouchEvent* event);

    QSharedPointer<iface::Scheduler> m_clock;
    long long m_dragStart = 0;
    bool m_tapPending = false;
    int m_state = Idle;
    int m_threshold = 10;
    QMetaObject::Connection m_touchConnection;
};

}  // namespace pavui

#endif
