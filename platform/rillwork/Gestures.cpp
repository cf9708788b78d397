#include "platform/rillwork/Gestures.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

namespace wm::rillwork {

namespace {

ListView* prv_listOf(Control* control) {
    for (QObject* at = control ? control->parent() : nullptr; at; at = at->parent())
        if (auto* list = qobject_cast<ListView*>(at)) return list;
    return nullptr;
}

}  // namespace

void ContextMenuHandler::showMenu() {
    ContextMenuShowingEvent event;
    emit populating(&event);
    m_shown.clear();
    // Read after populating: handlers fill the sets in that signal.
    if (m_control)
        for (int i = 0; i < m_control->actionSetCount(); ++i) m_shown.append(m_control->actionSetAt(i));
    // A row of a list that chooses several rows offers the way into choosing after its own actions.
    if (ListView* list = prv_listOf(m_control))
        if (ActionSet* set = list->multiSelectActionSet(); set && !list->multiSelectHandler()->isActive())
            m_shown.append(set);
    for (ActionSet* set : m_shown)
        for (int i = 0; set && i < set->count(); ++i)
            if (auto* selectMore = qobject_cast<MultiSelectActionItem*>(set->at(i)))
                connect(selectMore, &AbstractActionItem::triggered, this, &ContextMenuHandler::prv_chooseRow,
                        Qt::UniqueConnection);
    m_open = true;
    emit visualStateChanged(ContextMenuVisualState::VisibleCompact);
}

void ContextMenuHandler::hideMenu() {
    m_open = false;
    emit visualStateChanged(ContextMenuVisualState::Hidden);
}

void ContextMenuHandler::prv_chooseRow() {
    ListView* list = m_open ? prv_listOf(m_control) : nullptr;
    if (!list) return;
    QVariantList const path = list->indexPathOf(m_control);
    list->multiSelectHandler()->setActive(true);
    // A header groups rows: it is not one to choose.
    if (!path.isEmpty() && list->dataModel() && !list->dataModel()->hasChildren(path)) list->select(path, true);
}

}  // namespace wm::rillwork
