// The scene in a window a person can use, on when $PAV_UI_WINDOW is set: drawn by the scene
// renderer at 720x1280 logical pixels (scaled down to fit a smaller screen, its proportions kept) and
// drawn again when the picture changes: checked after each input and once the scene may have
// changed (SceneActivity), at most once every refreshMs, and every refreshMs only while something
// changes it by itself. An idle application leaves the window idle. Clicks, keys and the wheel
// reach the controls through SceneInput; a click moved between press and release is a drag (a
// finger's: up or down, it scrolls the list under it), one held still a long press; Ctrl+V pastes.
// Works on any Qt platform with a display (xcb, vnc); the windowless ones show nothing.
#ifndef WM_RILLWORK_SCENEWINDOW_H
#define WM_RILLWORK_SCENEWINDOW_H

#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRasterWindow>
#include <QTimer>

namespace wm::rillwork {

class SceneWindow : public QRasterWindow {
public:
    explicit SceneWindow(int refreshMs = 100);
    ~SceneWindow() override;

    // The frame's scale on the screen (1: one window pixel per scene pixel).
    qreal scale() const { return m_scale; }
    // The picture the last paint put on the screen, before scaling; null before the first.
    QImage const& shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Renders the scene, the open menu over it, and repaints when the picture differs.
    void prv_refresh();
    // The scene may have changed: checked on the next turn, or refreshMs after the last check.
    void prv_changed();
    void prv_drawMenu(QImage& picture) const;
    QPoint prv_scenePoint(QPointF const& position) const;

    SceneRenderer m_renderer;
    SceneInput m_input;
    QImage m_picture;
    QImage m_shown;
    int m_refreshMs;
    // The check after a change; the periodic one while something changes the scene by itself.
    QTimer m_check;
    QTimer m_timer;
    QElapsedTimer m_sinceCheck;
    qreal m_scale = 1;
    // Where the button went down, and how far it must go before it is a drag.
    QPoint m_pressedAt;
    static constexpr int st_dragPixels = 24;
    // Held this long where it went down, it is a long press (m_held: its release taps nothing).
    QTimer m_hold;
    bool m_held = false;
    static constexpr int st_holdMs = 600;
};

}  // namespace wm::rillwork

#endif
