#include "platform/rillwork/Page.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/detail/QmlList.h"

namespace wm::rillwork {

namespace {

// Single-object slots (content, title-bar actions): reparent the new, delete the owned old.
template <class T>
void prv_replaceOwned(QObject* owner, QPointer<T>& slot, T* object) {
    if (object == slot) return;
    if (slot && slot->parent() == owner) delete slot.data();
    if (object) object->setParent(owner);
    slot = object;
}

}  // namespace

ActionItem* TitleBar::acceptAction() const { return m_accept; }
ActionItem* TitleBar::dismissAction() const { return m_dismiss; }
void TitleBar::setAcceptAction(ActionItem* action) { prv_replaceOwned(this, m_accept, action); }
void TitleBar::setDismissAction(ActionItem* action) { prv_replaceOwned(this, m_dismiss, action); }

Control* Page::content() const { return m_content; }
void Page::setContent(Control* content) {
    prv_replaceOwned(this, m_content, content);
    Control::screenChanged();
}
TitleBar* Page::titleBar() const { return m_titleBar; }
void Page::setTitleBar(TitleBar* titleBar) { prv_replaceOwned(this, m_titleBar, titleBar); }

void Page::addAction(AbstractActionItem* action, int placement) {
    if (!action || m_actions.contains(action)) return;
    action->setParent(this);
    if (placement != ActionBarPlacement::Default) action->setActionBarPlacement(placement);
    m_actions.append(action);
}

void Page::prv_addDeclared(AbstractActionItem* action) { addAction(action, ActionBarPlacement::Default); }

bool Page::removeAction(AbstractActionItem* action) {
    if (!action || !m_actions.removeOne(action)) return false;
    action->setParent(nullptr);
    return true;
}

void Page::removeAllActions() {
    // They stay children of the page (freed with it) so a caller can add the kept ones again.
    m_actions.clear();
}

AbstractActionItem* Page::actionAt(int i) const { return i >= 0 && i < m_actions.size() ? m_actions[i] : nullptr; }

void Page::addShortcut(AbstractShortcut* shortcut) {
    if (!shortcut) return;
    shortcut->setParent(this);
    m_shortcuts.append(shortcut);
}

AbstractShortcut* Page::shortcutAt(int i) const { return i >= 0 && i < m_shortcuts.size() ? m_shortcuts[i] : nullptr; }

void Page::setNavigationBackButton(ActionItem* action) { prv_replaceOwned(this, m_back, action); }
ActionItem* Page::navigationBackButton() const { return m_back; }

QQmlListProperty<AbstractActionItem> Page::actionList() {
    return detail::qmlList<Page, AbstractActionItem, &Page::prv_addDeclared, &Page::actionCount, &Page::actionAt>(this);
}

Control* SceneCover::content() const { return m_content; }
void SceneCover::setContent(Control* content) { prv_replaceOwned(this, m_content, content); }

}  // namespace wm::rillwork
