// QML list properties over an owner's add/count/at members: every append goes through the
// owner's add(), which reparents, so QML children are QObject children (findChild finds them).
#ifndef WM_RILLWORK_DETAIL_QMLLIST_H
#define WM_RILLWORK_DETAIL_QMLLIST_H

#include <QQmlListProperty>

namespace wm::rillwork::detail {

template <class Owner, class T, void (Owner::*Add)(T*), int (Owner::*Count)() const, T* (Owner::*At)(int) const>
QQmlListProperty<T> qmlList(Owner* owner) {
    return QQmlListProperty<T>(
        owner, nullptr, [](QQmlListProperty<T>* list, T* item) { (static_cast<Owner*>(list->object)->*Add)(item); },
        [](QQmlListProperty<T>* list) { return (static_cast<Owner*>(list->object)->*Count)(); },
        [](QQmlListProperty<T>* list, int i) { return (static_cast<Owner*>(list->object)->*At)(i); }, nullptr);
}

}  // namespace wm::rillwork::detail

#endif
