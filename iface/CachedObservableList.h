// A stored copy of a source that narrows bulk changes to the one item change they amount to.
#ifndef IFACE_CACHEDOBSERVABLELIST_H
#define IFACE_CACHEDOBSERVABLELIST_H

#include "iface/FilteredList.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/SortedList.h"
#include "iface/detail/mapping.h"

#include <boost/function.hpp>

namespace iface {

template <class T>
class CachedObservableList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;
    using Handle = ObservableList<T, CachedObservableList<T>>;
    // Called just before the list emits the signal of the same name.
    using ItemsChangedHook = boost::function<void(ObservableListBase::Mapper, QList<T> oldItems, QList<T> newItems)>;
    using ItemAddedHook = boost::function<void(int index, const T& value)>;
    using ItemRemovedHook = boost::function<void(int index, const T& oldValue)>;
    using ItemUpdatedHook = boost::function<void(int index, const T& oldValue, const T& newValue)>;

    static Source create(const Source& source) { return createCached(source); }
    // The same list, with access to its hooks.
    static Handle createCached(const Source& source) { return Handle(new CachedObservableList(source)); }

    // An empty function stands for "nothing to do": the hooks are always callable.
    void setItemsChangedHook(ItemsChangedHook hook) { m_itemsChangedHook = orNothing(std::move(hook)); }
    void setItemAddedHook(ItemAddedHook hook) { m_itemAddedHook = orNothing(std::move(hook)); }
    void setItemRemovedHook(ItemRemovedHook hook) { m_itemRemovedHook = orNothing(std::move(hook)); }
    void setItemUpdatedHook(ItemUpdatedHook hook) { m_itemUpdatedHook = orNothing(std::move(hook)); }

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
    template <class Hook>
    static Hook orNothing(Hook hook) {
        if (hook.empty()) hook = [](auto&&...) {};
        return hook;
    }

    explicit CachedObservableList(const Source& source)
        : m_source(source),
          m_itemsChangedHook(orNothing(ItemsChangedHook())),
          m_itemAddedHook(orNothing(ItemAddedHook())),
          m_itemRemovedHook(orNothing(ItemRemovedHook())),
          m_itemUpdatedHook(orNothing(ItemUpdatedHook())) {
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
        QExplicitlySharedDataPointer<ObservableListBase> hold(this);
        m_snapshot.insert(i, m_source.at(i));
        m_itemAddedHook(i, m_snapshot.at(i));
        this->notifyItemAdded(i);
    }

    void onItemUpdated(int i) {
        if (i < 0 || i >= m_snapshot.size()) return onItemsChanged({});
        QExplicitlySharedDataPointer<ObservableListBase> hold(this);
        const T old = m_snapshot.at(i);
        m_snapshot[i] = m_source.at(i);
        m_itemUpdatedHook(i, old, m_snapshot.at(i));
        this->notifyItemUpdated(i);
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_snapshot.size()) return onItemsChanged({});
        QExplicitlySharedDataPointer<ObservableListBase> hold(this);
        const T old = m_snapshot.takeAt(i);
        m_itemRemovedHook(i, old);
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
            if (count == 1) {
                m_itemUpdatedHook(differing, old.at(differing), now.at(differing));
                return this->notifyItemUpdated(differing);
            }
        } else if (d == 1) {
            const int k = insertionIndex(old, now);
            if (k != -1) {
                m_itemAddedHook(k, now.at(k));
                return this->notifyItemAdded(k);
            }
        } else if (d == -1) {
            const int k = insertionIndex(now, old);
            if (k != -1) {
                m_itemRemovedHook(k, old.at(k));
                return this->notifyItemRemoved(k);
            }
        }
        const ObservableListBase::Mapper passed = keptUnchanged(mapper, old) ? mapper : ObservableListBase::Mapper();
        m_itemsChangedHook(passed, old, now);
        this->notifyItemsChanged(passed);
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
    ItemsChangedHook m_itemsChangedHook;
    ItemAddedHook m_itemAddedHook;
    ItemRemovedHook m_itemRemovedHook;
    ItemUpdatedHook m_itemUpdatedHook;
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
