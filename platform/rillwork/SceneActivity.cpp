#include "platform/rillwork/SceneActivity.h"

#include <QCoreApplication>
#include <QEvent>

namespace wm::rillwork {

SceneActivity* SceneActivity::instance() {
    // Lives as long as the process: views and controls reach it until the end.
    static SceneActivity* const activity = new SceneActivity;
    return activity;
}

void SceneActivity::touch() {
    SceneActivity* const activity = instance();
    if (activity->m_touched || activity->m_drawing > 0) return;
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
