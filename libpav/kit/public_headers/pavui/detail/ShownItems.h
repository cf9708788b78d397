// What a view was shown of an observable list: how many items it was told of, and the items it
// read, each as it read it. A model answers the view's counts from it and, after a bulk change,
// finds the kept items the view read whose content changed (the view keeps those rows without
// reading them again). Nothing is read for the view: a long list read a screen at a time is never
// read whole. An item coming or going at either end costs the same however long the list.
#ifndef PAV_DETAIL_SHOWNITEMS_H
#define PAV_DETAIL_SHOWNITEMS_H

#include "iface/ObservableListBase.h"

#include <QtCore/QList>

#include <deque>
#include <optional>
#include <vector>

namespace pav::detail {

template <class T>
class ShownItems {
public:
    explicit ShownItems(int count = 0) : m_read(size_t(count > 0 ? count : 0)) {}

    int size() const { return int(m_read.size()); }
    bool isEmpty() const { return m_read.empty(); }
    // Item i as the view reads it now.
    const T& note(int i, const T& item) {
        m_read[size_t(i)] = item;
        return item;
    }
    // An item came at i, or went, or changed (the view reads it again when it shows it).
    void insert(int i) { m_read.insert(m_read.begin() + i, std::nullopt); }
    void remove(int i) { m_read.erase(m_read.begin() + i); }
    void forget(int i) { m_read[size_t(i)].reset(); }

    // After a bulk change that leaves count items: the new positions of the items the view read
    // that the mapper kept and whose content (now(p)) is not what the view read, in order. Kept
    // items stay read; the rest are forgotten.
    template <class Now>
    QList<int> remap(int count, iface::ObservableListBase::IndexMapper* mapper, Now const& now) {
        std::deque<std::optional<T>> kept(size_t(count > 0 ? count : 0));
        std::vector<bool> changed(kept.size(), false);
        for (size_t k = 0; mapper && k < m_read.size(); ++k) {
            if (!m_read[k]) continue;
            int p = int(k);
            if (!mapper->map(p, int(k)) || p < 0 || size_t(p) >= kept.size()) continue;
            const T current = now(p);
            if (!(*m_read[k] == current)) changed[size_t(p)] = true;
            kept[size_t(p)] = current;
        }
        m_read = std::move(kept);
        QList<int> moved;
        for (size_t p = 0; p < changed.size(); ++p)
            if (changed[p]) moved.append(int(p));
        return moved;
    }

private:
    std::deque<std::optional<T>> m_read;
};

}  // namespace pav::detail

#endif
