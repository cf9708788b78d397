// The items of several lists one after the other; the lists are themselves held by an observable
// list, so sublists may come and go. A sublist held twice counts once, at its first position.
#ifndef IFACE_CONCATENATEDLIST_H
#define IFACE_CONCATENATEDLIST_H

#include "iface/ConcatenatedListUpdateIndexMapper.h"
#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/WritableList.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace iface {

template <class T>
class ConcatenatedList : public ObservableListImpl<T> {
public:
    using Inner = ObservableList<T, ObservableListImpl<T>>;
    using Outer = ObservableList<Inner, ObservableListImpl<Inner>>;
    using Handle = ObservableList<T, ObservableListImpl<T>>;

    explicit ConcatenatedList(const Outer& lists) : m_lists(lists) {
        rebuild();
        new ObservableListImplFunctorAdapter(
            m_lists.data(), [this](int k) { onListAdded(k); }, [this](int) { onListsReplaced({}); },
            [this](int k) { onListRemoved(k); }, [this](const ObservableListBase::Mapper& m) { onListsReplaced(m); },
            this);
    }

    static Handle create(const Outer& lists) { return Handle(new ConcatenatedList(lists)); }

    int size() const override { return m_total; }
    T at(int index) const override {
        if (index < 0) return T();
        int start = 0;
        const int n = std::min(m_lists.size(), m_active.size());
        for (int k = 0; k < n; ++k) {
            if (!m_active[k]) continue;
            const Inner list = m_lists.at(k);
            const int size = list.size();
            if (index < start + size) return list.at(index - start);
            start += size;
        }
        return T();
    }
    QString className() const override {
        QStringList names;
        for (const Inner& list : m_known) names << list->className();
        return QStringLiteral("ConcatenatedList{") + names.join(QStringLiteral(", ")) + QStringLiteral("}");
    }

private:
    int startOf(int k) const { return k > 0 ? m_offsets[k - 1] : 0; }

    void recount() {
        int sum = 0;
        for (int k = 0; k < m_known.size(); ++k) {
            if (m_active[k]) sum += m_known[k]->size();
            if (k < m_offsets.size())
                m_offsets[k] = sum;
            else
                m_offsets.append(sum);
        }
        while (m_offsets.size() > m_known.size()) m_offsets.removeLast();
        m_total = sum;
    }

    ObservableListImplFunctorAdapter* listen(const Inner& list) {
        Observable* id = list.data();
        return new ObservableListImplFunctorAdapter(
            list.data(), [this, id](int i) { onInnerAdded(id, i); }, [this, id](int i) { onInnerUpdated(id, i); },
            [this, id](int i) { onInnerRemoved(id, i); },
            [this, id](const ObservableListBase::Mapper& m) { onInnerChanged(id, m); }, this);
    }

    // Released listeners stop forwarding at once; the object goes later, since this may run
    // inside its own callback.
    static void release(ObservableListImplFunctorAdapter* listener) {
        if (listener) {
            listener->detach();
            listener->deleteLater();
        }
    }

    void rebuild() {
        for (ObservableListImplFunctorAdapter* l : m_listeners) release(l);
        m_listeners.clear();
        m_known.clear();
        m_active.clear();
        QSet<const void*> seen;
        ObservableListImpl<Inner>* lists = m_lists.data();
        const int n = lists->size();
        for (int k = 0; k < n; ++k) {
            const Inner list = lists->at(k);
            const bool first = !seen.contains(list.data());
            seen.insert(list.data());
            m_known.append(list);
            m_active.append(first);
            m_listeners.append(first ? listen(list) : nullptr);
        }
        recount();
    }

    int positionOf(Observable* list) const {
        for (int k = 0; k < m_known.size(); ++k)
            if (static_cast<Observable*>(m_known[k].data()) == list) return k;
        return -1;
    }

    int occurrences(const Inner& list) const {
        int count = 0;
        for (const Inner& l : m_known) count += l == list ? 1 : 0;
        return count;
    }

    void onInnerAdded(Observable* list, int i) {
        const int k = positionOf(list);
        if (k < 0) return;
        const int g = startOf(k) + i;
        recount();
        this->notifyItemAdded(g);
    }

    void onInnerRemoved(Observable* list, int i) {
        const int k = positionOf(list);
        if (k < 0) return;
        const int g = startOf(k) + i;
        recount();
        this->notifyItemRemoved(g);
    }

    void onInnerUpdated(Observable* list, int i) {
        const int k = positionOf(list);
        if (k >= 0) this->notifyItemUpdated(startOf(k) + i);
    }

    void onInnerChanged(Observable* list, const ObservableListBase::Mapper& mapper) {
        const int k = positionOf(list);
        if (k < 0) return;
        const int start = startOf(k);
        const int oldTotal = m_total;
        recount();
        const int n = m_offsets[k] - start;
        if (!mapper) return this->notifyItemsChanged(mapper);
        this->notifyItemsChanged(ObservableListBase::Mapper(
            new ConcatenatedListUpdateIndexMapper(start, oldTotal + n - m_total, n, mapper)));
    }

    // Anything that changes which sublists count: rebuild, and describe the outer change by a
    // table of old to new sublist positions.
    void rebuildWith(const QList<int>& outerTable) {
        const QList<int> oldOffsets = m_offsets;
        rebuild();
        this->notifyItemsChanged(ObservableListBase::Mapper(new ConcatenatedListItemsChangedIndexMapper(
            oldOffsets, m_offsets, ObservableListBase::Mapper(new PrecomputedMapper(outerTable)))));
    }

    void onListAdded(int k) {
        const Inner list = k >= 0 && k < m_lists->size() ? m_lists->at(k) : Inner();
        if (k < 0 || k > m_known.size() || occurrences(list) > 0) {
            QList<int> table;
            for (int p = 0; p < m_known.size(); ++p) table.append(p < k ? p : p + 1);
            return rebuildWith(table);
        }
        const int start = startOf(k);
        m_known.insert(k, list);
        m_active.insert(k, true);
        m_listeners.insert(k, listen(list));
        recount();
        this->notifyItemsChanged(
            ObservableListBase::Mapper(new ConcatenatedListUpdateIndexMapper(start, 0, m_offsets[k] - start, {})));
    }

    void onListRemoved(int k) {
        if (k < 0 || k >= m_known.size() || occurrences(m_known[k]) > 1) {
            QList<int> table;
            for (int p = 0; p < m_known.size(); ++p) table.append(p < k ? p : p == k ? -1 : p - 1);
            return rebuildWith(table);
        }
        release(m_listeners.takeAt(k));
        const int start = startOf(k);
        const int oldTotal = m_total;
        m_known.removeAt(k);
        m_active.removeAt(k);
        recount();
        this->notifyItemsChanged(
            ObservableListBase::Mapper(new ConcatenatedListUpdateIndexMapper(start, oldTotal - m_total, 0, {})));
    }

    void onListsReplaced(const ObservableListBase::Mapper& mapper) {
        const QList<int> oldOffsets = m_offsets;
        rebuild();
        if (!mapper) return this->notifyItemsChanged(mapper);
        this->notifyItemsChanged(
            ObservableListBase::Mapper(new ConcatenatedListItemsChangedIndexMapper(oldOffsets, m_offsets, mapper)));
    }

    Outer m_lists;
    int m_total = 0;
    QList<int> m_offsets;
    QList<ObservableListImplFunctorAdapter*> m_listeners;
    QList<Inner> m_known;
    QList<bool> m_active;
};

// The two lists one after the other.
template <class T>
ObservableList<T, ObservableListImpl<T>> concatenate(const ObservableList<T, ObservableListImpl<T>>& first,
                                                     const ObservableList<T, ObservableListImpl<T>>& second) {
    using Inner = ObservableList<T, ObservableListImpl<T>>;
    auto lists = WritableList<Inner>::create();
    lists->append(first);
    lists->append(second);
    return ConcatenatedList<T>::create(lists);
}

}  // namespace iface

#endif
