#include "platform/rillwork/SceneActivity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace wm::rillwork {

SceneActivity* SceneActivity::instance() {
    // Lives as long as the process: views and controls reach it until the end.
    static SceneActivity* const activity = [] {
        auto* made = new SceneActivity;
        // The scene's thread: the application's.
        if (QCoreApplication::instance()) made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return activity;
}

void SceneActivity::touch() {
    SceneActivity* const activity = instance();
    // Another thread's change reaches the scene through an event of the UI's thread, seen there.
    if (activity->m_touched || activity->m_drawing > 0 || QThread::currentThread() != activity->thread()) return;
    activity->m_touched = true;
    emit activity->changed();
}

SceneActivity::Pending::Pending() {
    if (instance()->m_pending++ == 0) emit instance()->pendingChanged(true);
}

SceneActivity::Pending::~Pending() {
    if (--instance()->m_pending == 0) emit instance()->pendingChanged(false);
}

void SceneActivity::watchEvents() {
    if (m_watching || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
}

bool SceneActivity::eventFilter(QObject* watched, QEvent* event) {
    // A window's own events (paint, expose, input) are its view's to handle.
    (void)event;
    if (!m_touched && m_drawing == 0 && watched && !watched->isWindowType() && !m_ignored.contains(watched)) touch();
    return false;
}

}  // namespace wm::rillwork
