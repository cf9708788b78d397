// The key-to-position cache of a keyed list: rebuilt in one pass when stale, kept valid by appends,
// replacements and an element added or removed at either end, each at a cost that does not grow with
// the list; any other change makes it stale. With two equal keys the later position wins.
#ifndef PAV_DETAIL_KEYINDEX_H
#define PAV_DETAIL_KEYINDEX_H

#include <QtCore/QHash>

namespace pav::detail {

template <class K>
class KeyIndex {
public:
    // keyOf(i) is the key of the element at i of the n elements.
    template <class KeyOf>
    int find(const K& key, int n, KeyOf keyOf) {
        if (m_stale) {
            m_index.clear();
            m_shift = 0;
            m_duplicates = false;
            for (int i = 0; i < n; ++i) prv_insert(keyOf(i), i);
            m_stale = false;
        }
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? -1 : it.value() + m_shift;
    }

    bool stale() const { return m_stale; }
    void invalidate() {
        m_stale = true;
        m_index.clear();
    }
    void appended(const K& key, int position) {
        if (!m_stale) prv_insert(key, position);
    }
    // Once the element came at position 0: every position moves on by one.
    void prepended(const K& key) {
        if (m_stale) return;
        ++m_shift;
        // A later element of the key wins.
        if (prv_at(key) >= 0)
            m_duplicates = true;
        else
            prv_insert(key, 0);
    }
    void replaced(const K& oldKey, const K& newKey, int position) {
        if (m_stale || oldKey == newKey) return;
        if (prv_at(oldKey) == position) {
            // An earlier element of the old key would be lost.
            if (m_duplicates) return invalidate();
            m_index.remove(oldKey);
        }
        prv_insert(newKey, position);
    }
    // Before the element at position of the n goes.
    void removing(const K& key, int position, int n) {
        if (m_stale) return;
        const bool indexed = prv_at(key) == position;
        if ((position != 0 && position != n - 1) || (indexed && m_duplicates)) return invalidate();
        if (indexed) m_index.remove(key);
        // The first gone: every position moves back by one.
        if (position == 0) --m_shift;
    }

private:
    int prv_at(const K& key) const {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? -1 : it.value() + m_shift;
    }
    void prv_insert(const K& key, int position) {
        const int before = m_index.size();
        m_index.insert(key, position - m_shift);
        if (m_index.size() == before) m_duplicates = true;
    }

    // Keys by position less the shift.
    QHash<K, int> m_index;
    int m_shift = 0;
    // Some key was held twice since the last rebuild: a removal may uncover an earlier element.
    bool m_duplicates = false;
    bool m_stale = true;
};

}  // namespace pav::detail

#endif
