// The elements of an observable set as a list: kept in place, new ones appended.
#ifndef IFACE_SETTOLISTADAPTER_H
#define IFACE_SETTOLISTADAPTER_H

#include "iface/BaseListImpl.h"
#include "iface/ObservableSetImpl.h"
#include "iface/ObservableSetImplFunctorAdapter.h"

#include <QtCore/QSet>

namespace iface {

// Old positions of removed elements answer false; the others go to their element's new position.
template <class T>
class SetToListAdapterIndexMapper : public ObservableListBase::IndexMapper {
public:
    SetToListAdapterIndexMapper(const QList<T>& oldList, const QList<T>& newList, const QSet<int>& removed)
        : m_old(oldList), m_new(newList), m_removed(removed) {}
    bool map(int& newIndex, int oldIndex) override {
        if (m_removed.contains(oldIndex) || oldIndex < 0 || oldIndex >= m_old.size()) return false;
        // Elements keep their relative order, so the new position is the old one less the
        // removed positions before it.
        int before = 0;
        for (int r : m_removed)
            if (r < oldIndex) ++before;
        newIndex = oldIndex - before;
        return true;
    }

private:
    QList<T> m_old;
    QList<T> m_new;
    QSet<int> m_removed;
};

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class SetToListAdapter : public BaseListImpl<T> {
public:
    explicit SetToListAdapter(const ObservableSet<T>& set)
        : m_setAdapter(set.data(), [this](SetDiff d) { setChanged(d); }), m_set(set) {
        this->m_items = m_set->elements();
    }
    static ObservableList<T, ObservableListImpl<T>> create(const ObservableSet<T>& set) {
        return ObservableList<T, ObservableListImpl<T>>(new SetToListAdapter(set));
    }
    QString className() const override { return m_set->className() + QStringLiteral(" -> SetToListAdapter"); }

private:
    void setChanged(const SetDiff& diff) {
        const auto* c = diff.content<T>();
        if (!c) return;
        const QList<T> old = this->m_items;
        QSet<int> removedAt;
        for (const T& e : c->removed) {
            for (int p = 0; p < old.size(); ++p)
                if (Eq()(old[p], e) && !removedAt.contains(p)) {
                    removedAt.insert(p);
                    break;
                }
            for (int p = 0; p < this->m_items.size(); ++p)
                if (Eq()(this->m_items[p], e)) {
                    this->m_items.removeAt(p);
                    break;
                }
        }
        this->m_items.append(c->added);
        this->notifyItemsChanged(
            ObservableListBase::Mapper(new SetToListAdapterIndexMapper<T>(old, this->m_items, removedAt)));
    }

    ObservableSetImplFunctorAdapter m_setAdapter;
    ObservableSet<T> m_set;
};

}  // namespace iface

#endif
