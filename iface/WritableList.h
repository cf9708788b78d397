// The stored list that client code fills itself.
#ifndef IFACE_WRITABLELIST_H
#define IFACE_WRITABLELIST_H

#include "iface/BaseListImpl.h"

namespace iface {

template <class T>
class WritableList : public BaseListImpl<T> {
public:
    using Handle = ObservableList<T, WritableList<T>>;

    static Handle create() { return Handle(new WritableList); }
    // Shares the caller's list data; nothing is emitted.
    static Handle create(const QList<T>& items) {
        auto* list = new WritableList;
        list->m_items = items;
        return Handle(list);
    }

    // A different content replaces the whole list and is announced without a mapper.
    void replaceAll(const QList<T>& items) {
        if (items == this->m_items) return;
        this->m_items = items;
        this->notifyItemsChanged(QSharedPointer<ObservableListBase::IndexMapper>());
    }

    QString className() const override { return QStringLiteral("WritableList"); }
};

}  // namespace iface

#endif
