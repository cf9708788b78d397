// Keys with a payload each, least recently used first out once more than `capacity` are kept.
// The heap holds one element per key; its id is the entry's slot, its key the clock of last use.
#ifndef IFACE_LRUINDEX_H
#define IFACE_LRUINDEX_H

#include "iface/IndexedHeap.h"

#include <QtCore/QList>

#include <boost/unordered_map.hpp>

namespace iface {

template <class Key, class Payload, class Hash, class Eq>
class LruIndex {
public:
    struct Entry {
        int slot = -1;
        // Value-initialised: records whose default constructor is protected in their base are no aggregates here.
        Payload payload = Payload();
    };

    explicit LruIndex(int capacity) : m_entries(11), m_capacity(capacity) { m_entries.max_load_factor(1.0f); }

    Entry* find(const Key& key) {
        if (m_entries.empty()) return nullptr;
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    void touch(Entry& entry) { m_heap.update(entry.slot, ++m_clock); }

    // Stores the payload under the key as its most recent use, then evicts down to capacity.
    void insert(const Key& key, const Payload& payload) {
        Entry& entry = m_entries[key];  // node storage: the reference survives rehashing
        entry.payload = payload;
        ++m_clock;
        if (entry.slot != -1) {
            // Cached meanwhile (a source read that re-entered this index).
            m_heap.update(entry.slot, m_clock);
            return;
        }
        entry.slot = m_heap.insert(m_clock);
        while (m_slotKeys.size() <= entry.slot) m_slotKeys.append(Key());
        m_slotKeys[entry.slot] = key;
        evict();
    }
    void evict() {
        while (m_heap.size() > m_capacity) {
            const int slot = m_heap.popMin();
            const Key key = m_slotKeys[slot];
            m_slotKeys[slot] = Key();
            m_entries.erase(key);
        }
    }
    void removeKey(const Key& key) {
        Entry* entry = find(key);
        if (!entry) return;
        const int slot = entry->slot;
        m_heap.remove(slot);
        const Key stored = m_slotKeys[slot];
        m_entries.erase(stored);
        m_slotKeys[slot] = Key();
    }
    void clear() {
        m_heap.clear();
        m_slotKeys.clear();
        m_entries.clear();
        m_clock = 0;
    }
    int size() const { return static_cast<int>(m_entries.size()); }
    long long clock() const { return m_clock; }

private:
    IndexedHeap m_heap;
    QList<Key> m_slotKeys;
    boost::unordered_map<Key, Entry, Hash, Eq> m_entries;
    long long m_clock = 0;
    int m_capacity;
};

}  // namespace iface

#endif
