#include "platform/rillwork/Actions.h"

#include "platform/rillwork/detail/QmlList.h"

namespace wm::rillwork {

void AbstractActionItem::addShortcut(AbstractShortcut* shortcut) {
    if (!shortcut) return;
    shortcut->setParent(this);
    m_shortcuts.append(shortcut);
    connect(shortcut, &AbstractShortcut::triggered, this, &AbstractActionItem::trigger);
}

void ActionSet::insert(int index, AbstractActionItem* action) {
    if (!action || m_actions.contains(action)) return;
    if (index < 0 || index > m_actions.size()) index = m_actions.size();
    action->setParent(this);
    m_actions.insert(index, action);
}

bool ActionSet::remove(AbstractActionItem* action) {
    if (!action || !m_actions.removeOne(action)) return false;
    action->setParent(nullptr);
    return true;
}

void ActionSet::removeAll() {
    auto actions = std::move(m_actions);
    m_actions.clear();
    for (auto& action : actions) delete action.data();
}

QQmlListProperty<AbstractActionItem> ActionSet::actionList() {
    return detail::qmlList<ActionSet, AbstractActionItem, &ActionSet::add, &ActionSet::count, &ActionSet::at>(this);
}

void Menu::setHelpAction(HelpActionItem* action) {
    if (action) action->setParent(this);
    m_help = action;
}

void Menu::setSettingsAction(SettingsActionItem* action) {
    if (action) action->setParent(this);
    m_settings = action;
}

void Menu::addAction(ActionItem* action) {
    if (!action) return;
    action->setParent(this);
    m_actions.append(action);
}

}  // namespace wm::rillwork
