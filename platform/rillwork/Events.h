// Events handed to touch, gesture and context-menu signals. The sender owns them for the
// duration of the emit.
#ifndef WM_RILLWORK_EVENTS_H
#define WM_RILLWORK_EVENTS_H

#include <QObject>

namespace wm::rillwork {

struct TouchType {
    enum Type { Down = 0, Move = 1, Up = 2, Cancel = 3 };
};
struct PropagationPhase {
    enum Type { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };
};

class TouchEvent : public QObject {
    Q_OBJECT
public:
    TouchEvent(int type, float x, float y, int phase = PropagationPhase::AtTarget)
        : m_type(type), m_x(x), m_y(y), m_phase(phase) {}
    int touchType() const { return m_type; }
    bool isDown() const { return m_type == TouchType::Down; }
    bool isMove() const { return m_type == TouchType::Move; }
    bool isUp() const { return m_type == TouchType::Up; }
    bool isCancel() const { return m_type == TouchType::Cancel; }
    int propagationPhase() const { return m_phase; }
    // Headless: one coordinate space.
    float screenX() const { return m_x; }
    float screenY() const { return m_y; }
    float localX() const { return m_x; }
    float localY() const { return m_y; }
    float windowX() const { return m_x; }
    float windowY() const { return m_y; }

private:
    int m_type;
    float m_x, m_y;
    int m_phase;
};

class TapEvent : public QObject {
    Q_OBJECT
public:
    TapEvent(float x = 0, float y = 0) : m_x(x), m_y(y) {}
    float x() const { return m_x; }
    float y() const { return m_y; }

private:
    float m_x, m_y;
};

class DoubleTapEvent : public TapEvent {
    Q_OBJECT
public:
    using TapEvent::TapEvent;
};

class PinchEvent : public QObject {
    Q_OBJECT
public:
    explicit PinchEvent(float ratio = 1) : m_ratio(ratio) {}
    float pinchRatio() const { return m_ratio; }

private:
    float m_ratio;
};

class ContextMenuShowingEvent : public QObject {
    Q_OBJECT
};

struct ContextMenuVisualState {
    enum Type { Hidden = 2, VisibleCompact = 3 };
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::ContextMenuVisualState::Type)

#endif
