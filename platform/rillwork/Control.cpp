#include "platform/rillwork/Control.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/detail/QmlList.h"

#include <QCoreApplication>

namespace wm::rillwork {

LayoutProperties* Control::layoutProperties() const { return m_layoutProperties; }

void Control::setLayoutProperties(LayoutProperties* properties) {
    if (properties) properties->setParent(this);
    m_layoutProperties = properties;
}

void Control::requestFocus() {
    // Asked again, a field keeps its focus and brings its keyboard back up.
    if (m_focused) VirtualKeyboard::focusRequested(this);
    prv_setFocused(true);
    // Whether it is on the screen is known once what the caller builds around it is in place.
    screenChanged();
}
void Control::loseFocus() { prv_setFocused(false); }

void Control::loseFocusWithin(QObject* root) {
    if (!root) return;
    QList<QPointer<Control>> focused;
    if (auto* control = qobject_cast<Control*>(root); control && control->isFocused()) focused << control;
    for (Control* control : root->findChildren<Control*>())
        if (control->isFocused()) focused << control;
    // A commit's handler may delete what follows it.
    for (QPointer<Control> const& control : focused)
        if (control) control->loseFocus();
}

namespace {
// A phone's window gives its focus to one control at a time.
QPointer<Control> st_focusHolder;
// The holder was on the screen since it took the focus: a field focused before its page shows
// keeps the focus until then.
bool st_holderSeen = false;
bool st_followScheduled = false;

// The focus follows what the screen shows.
void prv_followScreen() {
    st_followScheduled = false;
    Control* holder = st_focusHolder;
    if (holder && Control::onScreen(holder))
        st_holderSeen = true;
    else if (holder && st_holderSeen)
        holder->loseFocus();
    VirtualKeyboard::screenChanged();
}
}  // namespace

void Control::screenChanged() {
    if (st_followScheduled || !QCoreApplication::instance()) return;
    st_followScheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &prv_followScreen, Qt::QueuedConnection);
}

void Control::prv_setFocused(bool focused) {
    if (m_focused == focused) return;
    if (focused) {
        QPointer<Control> const had = st_focusHolder;
        st_focusHolder = this;
        st_holderSeen = false;
        if (had && had != this) had->prv_setFocused(false);
    } else if (st_focusHolder == this) {
        st_focusHolder = nullptr;
    }
    m_focused = focused;
    QPointer<Control> const self(this);
    pro_focusChanged(focused);
    emit focusedChanged(focused);
    if (self) VirtualKeyboard::focusChanged(this);
}

void Control::setContextMenuHandler(ContextMenuHandler* handler) {
    if (handler) {
        handler->setParent(this);
        handler->prv_setControl(this);
    }
    m_contextMenuHandler = handler;
}

ContextMenuHandler* Control::contextMenuHandler() const { return m_contextMenuHandler; }

void Control::addActionSet(ActionSet* set) {
    if (!set || m_actionSets.contains(set)) return;
    set->setParent(this);
    m_actionSets.append(set);
}

bool Control::removeActionSet(ActionSet* set) {
    if (!set || !m_actionSets.removeOne(set)) return false;
    set->setParent(nullptr);
    return true;
}

void Control::removeAllActionSets() {
    auto sets = std::move(m_actionSets);
    m_actionSets.clear();
    for (auto& set : sets) delete set.data();
}

ActionSet* Control::actionSetAt(int i) const { return i >= 0 && i < m_actionSets.size() ? m_actionSets[i] : nullptr; }

void Control::addGestureHandler(GestureHandler* handler) {
    if (!handler) return;
    handler->setParent(this);
    m_gestureHandlers.append(handler);
}

GestureHandler* Control::gestureHandlerAt(int i) const {
    return i >= 0 && i < m_gestureHandlers.size() ? m_gestureHandlers[i] : nullptr;
}

void Control::addAttachedObject(QObject* object) {
    if (!object) return;
    object->setParent(this);
    m_attached.append(object);
}

QObject* Control::attachedObjectAt(int i) const { return i >= 0 && i < m_attached.size() ? m_attached[i] : nullptr; }

QQmlListProperty<QObject> Control::attachedObjectList() {
    return detail::qmlList<Control, QObject, &Control::addAttachedObject, &Control::attachedObjectCount,
                           &Control::attachedObjectAt>(this);
}

QQmlListProperty<GestureHandler> Control::gestureHandlerList() {
    return detail::qmlList<Control, GestureHandler, &Control::addGestureHandler, &Control::gestureHandlerCount,
                           &Control::gestureHandlerAt>(this);
}

QQmlListProperty<ActionSet> Control::actionSetList() {
    return detail::qmlList<Control, ActionSet, &Control::addActionSet, &Control::actionSetCount, &Control::actionSetAt>(
        this);
}

void CustomControl::setRoot(Control* root) {
    if (root == m_root) return;
    screenChanged();
    if (m_root && m_root->parent() == this) delete m_root.data();
    if (root) root->setParent(this);
    m_root = root;
}

}  // namespace wm::rillwork
