#include "iface/ObservableListBase.h"

#include "iface/ObservableTracker.h"

namespace iface {

namespace {

// Keeps the list alive while its receivers run: one of them may drop the last handle.
template <class Emit>
void announce(ObservableListBase* list, Emit emitSignal) {
    QExplicitlySharedDataPointer<ObservableListBase> hold(list);
    ObservableTracker::runUntracked([&] {
        emitSignal();
        emit list->observableChanged();
    });
}

}  // namespace

void ObservableListBase::notifyItemAdded(int index) {
    announce(this, [&] { emit itemAdded(index); });
}

void ObservableListBase::notifyItemUpdated(int index) {
    announce(this, [&] { emit itemUpdated(index); });
}

void ObservableListBase::notifyItemRemoved(int index) {
    announce(this, [&] { emit itemRemoved(index); });
}

void ObservableListBase::notifyItemsChanged(const QSharedPointer<IndexMapper>& indexMapper) {
    announce(this, [&] { emit itemsChanged(indexMapper); });
}

bool PrecomputedMapper::map(int& newIndex, int oldIndex) {
    if (oldIndex < 0 || oldIndex >= m_table.size() || m_table[oldIndex] == -1) return false;
    newIndex = m_table[oldIndex];
    return true;
}

bool ItemMovedMapper::map(int& newIndex, int oldIndex) {
    if (oldIndex == m_from) {
        newIndex = m_to;
        return false;
    }
    const int t = oldIndex < m_from ? oldIndex : oldIndex - 1;
    newIndex = t >= m_to ? t + 1 : t;
    return true;
}

QList<int> IndexMapper::invert(const QList<int>& newByOld, int n) {
    QList<int> result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) result.append(-1);
    for (int k = 0; k < newByOld.size(); ++k) {
        const int p = newByOld[k];
        if (p >= 0 && p < n) result[p] = k;
    }
    return result;
}

QList<int> IndexMapper::validIndices(const QList<int>& indices) {
    QList<int> result;
    for (int index : indices)
        if (index >= 0) result.append(index);
    return result;
}

QList<int> IndexMapper::table(ObservableListBase::IndexMapper& mapper, int oldCount) {
    QList<int> result;
    result.reserve(oldCount);
    for (int k = 0; k < oldCount; ++k) {
        int n = k;
        result.append(mapper.map(n, k) ? n : -1);
    }
    return result;
}

}  // namespace iface
