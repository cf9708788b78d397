// Asking a source's mapper about every old index, defensively.
#ifndef IFACE_DETAIL_MAPPING_H
#define IFACE_DETAIL_MAPPING_H

#include "iface/ObservableListBase.h"

#include <QtCore/QList>
#include <QtCore/QVector>

namespace iface::detail {

// New index of each old index, -1 when it did not survive. An answer outside the new list, or a
// second claim on a new index, counts as not surviving, so a faulty mapper cannot corrupt a view.
inline QList<int> mapAll(ObservableListBase::IndexMapper& mapper, int oldCount, int newCount) {
    QList<int> result;
    result.reserve(oldCount);
    QVector<bool> taken(newCount, false);
    for (int j = 0; j < oldCount; ++j) {
        int n = j;
        if (!mapper.map(n, j) || n < 0 || n >= newCount || taken[n])
            n = -1;
        else
            taken[n] = true;
        result.append(n);
    }
    return result;
}

inline bool isIdentity(const QList<int>& table, int newCount) {
    if (table.size() != newCount) return false;
    for (int k = 0; k < table.size(); ++k)
        if (table[k] != k) return false;
    return true;
}

}  // namespace iface::detail

#endif
