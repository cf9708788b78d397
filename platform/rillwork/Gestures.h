// Gesture handlers and the context-menu handler of a control. Gestures come only from the test
// hooks (tap(), doubleTap(), pinch(), setLayoutFrame(), showMenu()/hideMenu()).
#ifndef WM_RILLWORK_GESTURES_H
#define WM_RILLWORK_GESTURES_H

#include "platform/rillwork/Events.h"

#include <QPointer>
#include <QRectF>

namespace wm::rillwork {

class ActionSet;
class Control;

class GestureHandler : public QObject {
    Q_OBJECT
public:
    explicit GestureHandler(QObject* parent = nullptr) : QObject(parent) {}
};

class TapHandler : public GestureHandler {
    Q_OBJECT
public:
    explicit TapHandler(QObject* parent = nullptr) : GestureHandler(parent) {}
    void tap(float x = 0, float y = 0) {
        TapEvent event(x, y);
        emit tapped(&event);
    }

signals:
    void tapped(wm::rillwork::TapEvent* event);
};

class DoubleTapHandler : public GestureHandler {
    Q_OBJECT
public:
    explicit DoubleTapHandler(QObject* parent = nullptr) : GestureHandler(parent) {}
    void doubleTap(float x = 0, float y = 0) {
        DoubleTapEvent event(x, y);
        emit doubleTapped(&event);
    }

signals:
    void doubleTapped(wm::rillwork::DoubleTapEvent* event);
};

class PinchHandler : public GestureHandler {
    Q_OBJECT
public:
    explicit PinchHandler(QObject* parent = nullptr) : GestureHandler(parent) {}
    void pinch(float ratio) {
        PinchEvent event(ratio);
        emit pinchEnded(&event);
    }

signals:
    void pinchEnded(wm::rillwork::PinchEvent* event);
};

class LayoutUpdateHandler : public QObject {
    Q_OBJECT
public:
    explicit LayoutUpdateHandler(QObject* parent = nullptr) : QObject(parent) {}
    QRectF layoutFrame() const { return m_frame; }
    void setLayoutFrame(QRectF const& frame) {
        m_frame = frame;
        emit layoutFrameChanged(frame);
    }

signals:
    void layoutFrameChanged(QRectF layoutFrame);

private:
    QRectF m_frame;
};

class ContextMenuHandler : public QObject {
    Q_OBJECT
public:
    explicit ContextMenuHandler(QObject* parent = nullptr) : QObject(parent) {}
    // The control it serves (set by Control::setContextMenuHandler).
    Control* control() const { return m_control; }
    // Test hooks: a long press shows the control's action sets; hideMenu() dismisses. A Select More
    // pressed while the menu shows chooses the row it was opened on.
    void showMenu();
    void hideMenu();
    // The action sets the last showMenu() offered.
    QList<ActionSet*> shownActionSets() const { return m_shown; }

signals:
    void populating(wm::rillwork::ContextMenuShowingEvent* event);
    void visualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);

private:
    friend class Control;
    void prv_setControl(Control* control) { m_control = control; }
    void prv_chooseRow();

    QPointer<Control> m_control;
    QList<ActionSet*> m_shown;
    bool m_open = false;
};

}  // namespace wm::rillwork

#endif
