// All items of a source ordered by a comparator; single changes are placed by binary search. A new
// item goes before its equals; an updated one too (the chat just written to, within the same second),
// or, with Ties::Kept, it keeps its place while it is still in order (an update told again).
#ifndef IFACE_SORTEDLIST_H
#define IFACE_SORTEDLIST_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/detail/mapping.h"

#include <QtCore/QVector>

#include <boost/function.hpp>

#include <algorithm>

namespace iface {

template <class T>
class SortedList : public ObservableListImpl<T> {
public:
    using Source = ObservableList<T, ObservableListImpl<T>>;
    using LessThan = boost::function<bool(const T&, const T&)>;
    enum class Ties { ChangedFirst, Kept };

    SortedList(const Source& source, LessThan lessThan, Ties ties = Ties::ChangedFirst)
        : m_source(source), m_lessThan(std::move(lessThan)), m_ties(ties) {
        new ObservableListImplFunctorAdapter(
            m_source.data(), [this](int i) { onItemAdded(i); }, [this](int i) { onItemUpdated(i); },
            [this](int i) { onItemRemoved(i); }, [this](const ObservableListBase::Mapper& m) { onItemsChanged(m); },
            this);
        fullSort();
    }

    static Source create(const Source& source, LessThan lessThan, Ties ties = Ties::ChangedFirst) {
        return Source(new SortedList(source, std::move(lessThan), ties));
    }

    int size() const override { return m_order.size(); }
    T at(int index) const override { return index >= 0 && index < m_order.size() ? m_source->at(m_order[index]) : T(); }
    QString className() const override { return m_source->className() + QStringLiteral(" -> SortedList"); }

private:
    // Source positions a and b, items read from the source object.
    bool less(int a, int b) const {
        const ObservableListImpl<T>* source = m_source.data();
        return m_lessThan(source->at(a), source->at(b));
    }

    // First sorted position whose item does not belong before source item i.
    int lowerBound(int i) const {
        const ObservableListImpl<T>* source = m_source.data();
        const T item = source->at(i);
        return static_cast<int>(
            std::lower_bound(m_order.begin(), m_order.end(), item,
                             [&](int k, const T& value) { return m_lessThan(source->at(k), value); }) -
            m_order.begin());
    }

    void rebuildPositions() {
        m_positions = QList<int>();
        m_positions.reserve(m_order.size());
        for (int k = 0; k < m_order.size(); ++k) m_positions.append(0);
        for (int k = 0; k < m_order.size(); ++k) m_positions[m_order[k]] = k;
    }

    void sortIndices(QList<int>& indices) {
        std::sort(indices.begin(), indices.end(), [this](int a, int b) { return less(a, b); });
    }

    void fullSort() {
        const int n = m_source->size();
        if (n != m_order.size()) {
            m_order.clear();
            m_order.reserve(n);
            for (int i = 0; i < n; ++i) m_order.append(i);
        }
        sortIndices(m_order);
        rebuildPositions();
    }

    void onItemAdded(int i) {
        if (i < 0 || i > m_positions.size()) return;  // not a position of the source as this list knows it
        for (int& s : m_order)
            if (s >= i) ++s;
        const int p = lowerBound(i);
        m_order.insert(p, i);
        for (int& k : m_positions)
            if (k >= p) ++k;
        m_positions.insert(i, p);
        this->notifyItemAdded(p);
    }

    void onItemRemoved(int i) {
        if (i < 0 || i >= m_positions.size()) return;
        const int p = m_positions[i];
        m_order.removeAt(p);
        for (int& s : m_order)
            if (s > i) --s;
        m_positions.removeAt(i);
        for (int& k : m_positions)
            if (k > p) --k;
        this->notifyItemRemoved(p);
    }

    void onItemUpdated(int i) {
        if (i < 0 || i >= m_positions.size()) return;
        QExplicitlySharedDataPointer<ObservableListBase> hold(this);
        const int p = m_positions[i];
        // Still in order where it is, beside its equals too: it keeps its place.
        if (m_ties == Ties::Kept && (p == 0 || !less(i, m_order[p - 1])) &&
            (p + 1 >= m_order.size() || !less(m_order[p + 1], i)))
            return this->notifyItemUpdated(p);
        m_order.removeAt(p);
        const int q = lowerBound(i);
        m_order.insert(q, i);
        if (q == p) return this->notifyItemUpdated(p);
        for (int k = std::min(p, q); k <= std::max(p, q); ++k) m_positions[m_order[k]] = k;
        this->notifyItemsChanged(ObservableListBase::Mapper(new ItemMovedMapper(p, q)));
    }

    void onItemsChanged(const ObservableListBase::Mapper& mapper) {
        if (!mapper) {
            fullSort();
            this->notifyItemsChanged(mapper);
            return;
        }
        const int oldCount = m_positions.size();
        const int newCount = m_source->size();
        const QList<int> newIndex = detail::mapAll(*mapper, oldCount, newCount);
        QList<int> kept;
        kept.reserve(newCount);
        QVector<bool> reached(newCount, false);
        for (int k = 0; k < m_order.size(); ++k) {
            const int n = newIndex[m_order[k]];
            if (n != -1) {
                kept.append(n);
                reached[n] = true;
            }
        }
        QList<int> added;
        for (int n = 0; n < newCount; ++n)
            if (!reached[n]) added.append(n);
        sortIndices(added);
        QList<int> order;
        order.reserve(newCount);
        int a = 0;
        int b = 0;
        while (a < kept.size() && b < added.size()) order.append(less(kept[a], added[b]) ? kept[a++] : added[b++]);
        while (b < added.size()) order.append(added[b++]);
        while (a < kept.size()) order.append(kept[a++]);
        // Kept items are read again: one whose content changed must not leave the view out of order.
        const auto byItem = [this](int x, int y) { return less(x, y); };
        if (!std::is_sorted(order.begin(), order.end(), byItem)) std::stable_sort(order.begin(), order.end(), byItem);
        const QList<int> oldOrder = m_order;
        m_order = order;
        rebuildPositions();
        QList<int> table;
        table.reserve(oldOrder.size());
        for (int k = 0; k < oldOrder.size(); ++k) {
            const int n = newIndex[oldOrder[k]];
            table.append(n == -1 ? -1 : m_positions[n]);
        }
        if (!detail::isIdentity(table, newCount))
            this->notifyItemsChanged(ObservableListBase::Mapper(new PrecomputedMapper(table)));
    }

    Source m_source;
    LessThan m_lessThan;
    Ties m_ties;
    QList<int> m_order;
    QList<int> m_positions;
};

template <class T>
ObservableList<T, ObservableListImpl<T>> sort(const ObservableList<T, ObservableListImpl<T>>& source,
                                              typename SortedList<T>::LessThan lessThan,
                                              typename SortedList<T>::Ties ties = SortedList<T>::Ties::ChangedFirst) {
    return SortedList<T>::create(source, std::move(lessThan), ties);
}

}  // namespace iface

#endif
