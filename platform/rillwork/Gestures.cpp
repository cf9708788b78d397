#include "platform/rillwork/Gestures.h"

#include "platform/rillwork/Control.h"

namespace wm::rillwork {

void ContextMenuHandler::showMenu() {
    ContextMenuShowingEvent event;
    emit populating(&event);
    m_shown.clear();
    // Read after populating: handlers fill the sets in that signal.
    if (m_control)
        for (int i = 0; i < m_control->actionSetCount(); ++i) m_shown.append(m_control->actionSetAt(i));
    emit visualStateChanged(ContextMenuVisualState::VisibleCompact);
}

void ContextMenuHandler::hideMenu() { emit visualStateChanged(ContextMenuVisualState::Hidden); }

}  // namespace wm::rillwork
