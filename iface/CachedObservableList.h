// A stored copy of a source that narrows bulk changes to the one item change they amount to.
#ifndef IFACE_CACHEDOBSERVABLELIST_H
#define IFACE_CACHEDOBSERVABLELIST_H

#include "iface/FilteredList.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/SortedList.h"
#include "iface/detail/mapping.h"

namespace iface {

template <class T>
class CachedObservableList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;

    static Source create(const Source& source) { return Source(new CachedObservableList(source)); }

    int size() const override { return m_snapshot.size(); }
    T at(int index) const override { return index >= 0 && index < m_snapshot.size() ? m_snapshot.at(index) : T(); }
    QString className() const override {
        return m_source->className() + QStringLiteral(" -> CachedObservableList(size=") +
               QString::number(m_snapshot.size()) + QStringLiteral(")");
    }

    // Position at which the longer list holds one item more than the shorter, or -1. In a run of
    // equal items this is the run's last position.
    static int insertionIndex(const QList<T>& shorter, const QList<T>& longer) {
        if (longer.size() != shorter.size() + 1) return -1;
        int i = 0;
        while (i < shorter.size() && longer[i] == shorter[i]) ++i;
        for (int j = i + 1; j < longer.size(); ++j)
            if (!(longer[j] == shorter[j - 1])) return -1;
        return i;
    }

private:
    explicit CachedObservableList(const Source& source) : m_source(source) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); }, [this](int i) { onItemUpdated(i); },
            [this](int i) { onItemRemoved(i); }, [this](const ObservableListBase::Mapper& m) { onItemsChanged(m); },
            this);
        m_snapshot = readAll();
    }

    QList<T> readAll() const {
        QList<T> items;
        const int n = m_source.size();
        items.reserve(n);
        for (int i = 0; i < n; ++i) items.append(m_source.at(i));
        return items;
    }

    void onItemAdded(int i) {
        if (i < 0 || i > m_snapshot.size()) return onItemsChanged({});
        m_snapshot.insert(i, m_source.at(i));
        this->notifyItemAdded(i);
    }

    void onItemUpdated(int i) {
        if (i < 0 || i >= m_snapshot.size()) return onItemsChanged({});
        m_snapshot[i] = m_source.at(i);
        this->notifyItemUpdated(i);
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_snapshot.size()) return onItemsChanged({});
        m_snapshot.removeAt(i);
        this->notifyItemRemoved(i);
    }

    // Every item is read again (a source may keep an item through its mapper and still change
    // it) and the two snapshots are compared.
    void onItemsChanged(const ObservableListBase::Mapper& mapper) {
        QExplicitlySharedDataPointer<ObservableListBase> hold(this);
        const QList<T> old = m_snapshot;
        m_snapshot = readAll();
        const QList<T>& now = m_snapshot;
        const int d = now.size() - old.size();
        if (d == 0) {
            int differing = -1;
            int count = 0;
            for (int j = 0; j < now.size() && count < 2; ++j)
                if (!(now[j] == old[j])) {
                    differing = j;
                    ++count;
                }
            if (count == 0) return;
            if (count == 1) return this->notifyItemUpdated(differing);
        } else if (d == 1) {
            const int k = insertionIndex(old, now);
            if (k != -1) return this->notifyItemAdded(k);
        } else if (d == -1) {
            const int k = insertionIndex(now, old);
            if (k != -1) return this->notifyItemRemoved(k);
        }
        this->notifyItemsChanged(keptUnchanged(mapper, old) ? mapper : ObservableListBase::Mapper());
    }

    // The source's mapper is passed on only when every item it keeps is still equal.
    bool keptUnchanged(const ObservableListBase::Mapper& mapper, const QList<T>& old) const {
        if (!mapper) return false;
        const QList<int> table = detail::mapAll(*mapper, old.size(), m_snapshot.size());
        for (int k = 0; k < table.size(); ++k)
            if (table[k] != -1 && !(old[k] == m_snapshot[table[k]])) return false;
        return true;
    }

    Source m_source;
    QList<T> m_snapshot;
};

// Caches the source, filters the cache and sorts the result.
template <class T>
ObservableList<T, ObservableListImpl<T>> cachedFilterSort(const ObservableList<T, ObservableListImpl<T>>& source,
                                                          boost::function<bool(T)> predicate,
                                                          boost::function<bool(const T&, const T&)> lessThan) {
    return sort<T>(filter<T>(CachedObservableList<T>::create(source), std::move(predicate)), std::move(lessThan));
}

}  // namespace iface

#endif
