// The distinct items of a source. An item stays while any copy of it remains in the source.
#ifndef IFACE_UNIQUEELEMENTSLIST_H
#define IFACE_UNIQUEELEMENTSLIST_H

#include "iface/BaseListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"

#include <QtCore/QHash>

namespace iface {

template <class T>
class UniqueElementsList : public BaseListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;

    explicit UniqueElementsList(const Source& source) : m_source(source) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); }, [this](int) { rebuild(true); },
            [this](int i) { onItemRemoved(i); }, [this](const ObservableListBase::Mapper&) { rebuild(true); }, this);
        rebuild(false);
    }

    static Source create(const Source& source) { return Source(new UniqueElementsList(source)); }

    QString className() const override { return m_source->className() + QStringLiteral(" -> UniqueElementsList"); }

private:
    void onItemAdded(int i) {
        if (i < 0 || i > m_copy.size()) return rebuild(true);
        const T item = m_source.at(i);
        m_copy.insert(i, item);
        if (m_counts[item]++ == 0) {
            this->m_items.append(item);
            this->notifyItemAdded(this->m_items.size() - 1);
        }
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_copy.size()) return rebuild(true);
        const T item = m_copy.takeAt(i);
        auto it = m_counts.find(item);
        if (it == m_counts.end() || --it.value() > 0) return;
        m_counts.erase(it);
        const int p = this->m_items.indexOf(item);
        this->m_items.removeAt(p);
        this->notifyItemRemoved(p);
    }

    void rebuild(bool announce) {
        m_copy.clear();
        m_counts.clear();
        QList<T> distinct;
        const int n = m_source->size();
        for (int i = 0; i < n; ++i) {
            const T item = m_source->at(i);
            m_copy.append(item);
            if (m_counts[item]++ == 0) distinct.append(item);
        }
        if (distinct == this->m_items) return;
        this->m_items = distinct;
        if (announce) this->notifyItemsChanged({});
    }

    Source m_source;
    QList<T> m_copy;
    QHash<T, int> m_counts;
};

}  // namespace iface

#endif
