// A list that stores its items; subclasses change m_items and announce the change themselves.
#ifndef IFACE_BASELISTIMPL_H
#define IFACE_BASELISTIMPL_H

#include "iface/ObservableListImpl.h"

#include <QtCore/QList>

namespace iface {

template <class T>
class BaseListImpl : public ObservableListImpl<T> {
public:
    int size() const override { return m_items.size(); }
    // Out of range: a default-constructed T, never a read out of bounds.
    T at(int index) const override { return index >= 0 && index < m_items.size() ? m_items.at(index) : T(); }
    QString className() const override { return QStringLiteral("BaseListImpl"); }

    void append(const T& value) {
        const int n = m_items.size();
        m_items.append(value);
        this->notifyItemAdded(n);
    }

    bool removeAt(int index) {
        if (index < 0 || index >= m_items.size()) return false;
        m_items.removeAt(index);
        this->notifyItemRemoved(index);
        return true;
    }

    // False, and silent, for an index out of range or an equal value.
    bool replace(int index, const T& value) {
        if (index < 0 || index >= m_items.size() || m_items.at(index) == value) return false;
        m_items[index] = value;
        this->notifyItemUpdated(index);
        return true;
    }

protected:
    QList<T> m_items;
};

}  // namespace iface

#endif
