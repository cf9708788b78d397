// When the scene may have changed, for a view that draws it (the driver's window) to draw only
// then: changed() follows a control's setter, and every event the application handles (a socket's
// data, a timer, a queued call, a child added or removed), since nothing else runs the code that
// changes a scene. A view ignores its own objects' events and what it does while it draws. Pending
// tokens mark what changes the picture by itself with no event (an animation drawn over time): a
// view keeps a timer only while one lives.
#ifndef WM_RILLWORK_SCENEACTIVITY_H
#define WM_RILLWORK_SCENEACTIVITY_H

#include <QObject>
#include <QSet>

namespace wm::rillwork {

class SceneActivity : public QObject {
    Q_OBJECT
public:
    static SceneActivity* instance();

    // Something drawn may have changed. changed() comes once until a view drew (drawn()).
    static void touch();
    // A view drew the scene as it is now.
    void drawn() { m_touched = false; }
    bool touched() const { return m_touched; }

    // While a view draws, nothing it does counts as a change.
    class Drawing {
    public:
        Drawing() { ++instance()->m_drawing; }
        ~Drawing() { --instance()->m_drawing; }
        Drawing(Drawing const&) = delete;
        Drawing& operator=(Drawing const&) = delete;
    };

    // Something changes the picture by itself while it lives.
    class Pending {
    public:
        Pending();
        ~Pending();
        Pending(Pending const&) = delete;
        Pending& operator=(Pending const&) = delete;
    };
    bool pending() const { return m_pending > 0; }

    // Watches the application's events from now on; the events of the objects ignored (a view's
    // window and timers) are none of the scene's.
    void watchEvents();
    void ignore(QObject const* object) { m_ignored.insert(object); }
    void unignore(QObject const* object) { m_ignored.remove(object); }

signals:
    void changed();
    void pendingChanged(bool pending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SceneActivity() = default;

    bool m_touched = false;
    int m_drawing = 0;
    int m_pending = 0;
    bool m_watching = false;
    QSet<QObject const*> m_ignored;
};

}  // namespace wm::rillwork

#endif
