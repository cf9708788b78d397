// Index paths as the data models read them: every entry an int within its level, anything else a
// path that names nothing.
#ifndef PAV_DETAIL_MODELPATHS_H
#define PAV_DETAIL_MODELPATHS_H

#include "iface/ObservableListBase.h"

#include <QtCore/QList>
#include <QtCore/QVariantList>
#include <QtCore/QVector>

namespace pav::detail {

// Entry `level` of the path as an index below `count`; false when it is missing, not an int or out
// of range.
inline bool pathIndex(const QVariantList& path, int level, int count, int* index) {
    if (level < 0 || level >= path.size()) return false;
    bool ok = false;
    const int value = path.at(level).toInt(&ok);
    if (!ok || value < 0 || value >= count) return false;
    *index = value;
    return true;
}

// The new positions of the items a bulk change kept whose content is not what the view was shown.
// The view does not read kept rows again, so the models announce these with itemUpdated.
template <class T>
QList<int> changedKeptItems(const QList<T>& shown, const QList<T>& now,
                            iface::ObservableListBase::IndexMapper& mapper) {
    QVector<bool> marked(now.size(), false);
    for (int k = 0; k < shown.size(); ++k) {
        int p = k;
        if (mapper.map(p, k) && p >= 0 && p < now.size() && !(shown.at(k) == now.at(p))) marked[p] = true;
    }
    QList<int> changed;
    for (int p = 0; p < marked.size(); ++p)
        if (marked.at(p)) changed.append(p);
    return changed;
}

// The list's items, read without recording the reads.
template <class List>
auto itemsOf(const List& list) -> QList<decltype(list->at(0))> {
    QList<decltype(list->at(0))> items;
    const int n = list->size();
    items.reserve(n);
    for (int i = 0; i < n; ++i) items.append(list->at(i));
    return items;
}

}  // namespace pav::detail

#endif
