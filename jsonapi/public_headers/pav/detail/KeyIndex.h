// The key-to-position cache of a keyed list: rebuilt in one pass when stale, kept valid by appends,
// replacements and removals of the last element; any other change makes it stale. With two equal
// keys the later position wins.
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
            for (int i = 0; i < n; ++i) m_index.insert(keyOf(i), i);
            m_stale = false;
        }
        return m_index.value(key, -1);
    }

    bool stale() const { return m_stale; }
    void invalidate() {
        m_stale = true;
        m_index.clear();
    }
    void appended(const K& key, int position) {
        if (!m_stale) m_index.insert(key, position);
    }
    void replaced(const K& oldKey, const K& newKey, int position) {
        if (m_stale || oldKey == newKey) return;
        if (m_index.value(oldKey, -1) == position) m_index.remove(oldKey);
        m_index.insert(newKey, position);
    }
    // Before the element at position of the n goes.
    void removing(const K& key, int position, int n) {
        if (m_stale) return;
        if (position != n - 1) {
            invalidate();
        } else if (m_index.value(key, -1) == position) {
            m_index.remove(key);
        }
    }

private:
    QHash<K, int> m_index;
    bool m_stale = true;
};

}  // namespace pav::detail

#endif
