#include "platform/rillwork/Container.h"

#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/detail/QmlList.h"

#include <algorithm>

namespace wm::rillwork {

void Container::add(Control* control) { insert(-1, control); }

void Container::insert(int index, Control* control) {
    if (!control || m_controls.contains(control)) return;
    if (index < 0 || index > m_controls.size()) index = m_controls.size();
    control->setParent(this);
    m_controls.insert(index, control);
    Control::screenChanged();
    // A child deleted elsewhere leaves the list at once.
    connect(control, &QObject::destroyed, this, &Container::prv_forget, Qt::UniqueConnection);
}

void Container::prv_forget(QObject* control) {
    // The control is already a bare QObject here: compare addresses as QObject*.
    m_controls.erase(std::remove_if(m_controls.begin(), m_controls.end(),
                                    [control](Control* c) { return static_cast<QObject*>(c) == control; }),
                     m_controls.end());
}

bool Container::remove(Control* control) {
    if (!control || !m_controls.removeOne(control)) return false;
    disconnect(control, &QObject::destroyed, this, &Container::prv_forget);
    control->setParent(nullptr);
    screenChanged();
    return true;
}

void Container::removeAll() {
    auto controls = std::move(m_controls);
    m_controls.clear();
    screenChanged();
    for (Control* control : controls) {
        disconnect(control, &QObject::destroyed, this, &Container::prv_forget);
        delete control;
    }
}

void Container::replace(int index, Control* control) {
    if (index < 0 || index >= m_controls.size() || !control || m_controls.contains(control)) return;
    Control* old = m_controls[index];
    disconnect(old, &QObject::destroyed, this, &Container::prv_forget);
    old->setParent(nullptr);
    control->setParent(this);
    m_controls[index] = control;
    connect(control, &QObject::destroyed, this, &Container::prv_forget, Qt::UniqueConnection);
    screenChanged();
    emit controlReplaced(control, old);
}

Control* Container::at(int index) const {
    return index >= 0 && index < m_controls.size() ? m_controls[index] : nullptr;
}

int Container::indexOf(Control* control) const { return m_controls.indexOf(control); }

Layout* Container::layout() const { return m_layout; }

void Container::setLayout(Layout* layout) {
    if (layout) layout->setParent(this);
    m_layout = layout;
}

QQmlListProperty<Control> Container::controlList() {
    return detail::qmlList<Container, Control, &Container::add, &Container::count, &Container::at>(this);
}

}  // namespace wm::rillwork
