#include "platform/rillwork/Gestures.h"

#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

namespace wm::rillwork {

void ContextMenuHandler::showMenu() {
    ContextMenuShowingEvent event;
    emit populating(&event);
    m_shown.clear();
    // Read after populating: handlers fill the sets in that signal.
    if (m_control)
        for (int i = 0; i < m_control->actionSetCount(); ++i) m_shown.append(m_control->actionSetAt(i));
    // A row of a list that chooses several rows offers the way into choosing after its own actions.
    for (QObject* at = m_control ? m_control->parent() : nullptr; at; at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at)) {
            if (ActionSet* set = list->multiSelectActionSet(); set && !list->multiSelectHandler()->isActive())
                m_shown.append(set);
            break;
        }
    emit visualStateChanged(ContextMenuVisualState::VisibleCompact);
}

void ContextMenuHandler::hideMenu() { emit visualStateChanged(ContextMenuVisualState::Hidden); }

}  // namespace wm::rillwork
