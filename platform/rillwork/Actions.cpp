#include "platform/rillwork/Actions.h"

#include "platform/rillwork/detail/QmlList.h"
#include "platform/system/InvokeManager.h"

#include <memory>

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

InvokeActionItem::InvokeActionItem(QObject* parent) : ActionItem(parent) {
    connect(this, &AbstractActionItem::triggered, this, &InvokeActionItem::prv_invoke);
}

void InvokeActionItem::prv_invoke() {
    if (!m_query) return;
    system::InvokeRequest request;
    request.setTarget(m_query->invokeTargetId());
    request.setAction(m_query->invokeActionId());
    request.setMimeType(m_query->mimeType());
    request.setUri(m_query->uri());
    request.setData(m_query->data());
    request.setFileTransferMode(m_query->fileTransferMode());
    system::InvokeManager manager;
    // Nobody waits for the reply.
    std::unique_ptr<system::InvokeReply> reply(manager.invoke(request));
}

}  // namespace wm::rillwork
