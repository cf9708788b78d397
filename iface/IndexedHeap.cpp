#include "iface/IndexedHeap.h"

namespace iface {

bool IndexedHeap::contains(int id) const {
    return id >= 0 && id < static_cast<int>(m_positions.size()) && m_positions[id] != -1;
}

void IndexedHeap::place(int slot, int id) {
    m_heap[slot] = id;
    m_positions[id] = slot;
}

int IndexedHeap::insert(long long key) {
    int id;
    const int slot = size();
    if (!m_freeIds.empty()) {
        id = m_freeIds.back();
        m_freeIds.pop_back();
        m_keys[id] = key;
        m_positions[id] = slot;
    } else {
        id = static_cast<int>(m_keys.size());
        m_keys.push_back(key);
        m_positions.push_back(slot);
    }
    m_heap.push_back(id);
    moveUp(slot);
    return id;
}

void IndexedHeap::moveUp(int slot) {
    const int id = m_heap[slot];
    while (slot > 0) {
        const int parent = (slot - 1) / 2;
        // An entry moves above parents with an equal key.
        if (m_keys[m_heap[parent]] < m_keys[id]) break;
        place(slot, m_heap[parent]);
        slot = parent;
    }
    place(slot, id);
}

void IndexedHeap::moveDown(int slot) {
    const int id = m_heap[slot];
    const int n = size();
    for (;;) {
        int child = 2 * slot + 1;
        if (child >= n) break;
        if (child + 1 < n && m_keys[m_heap[child + 1]] < m_keys[m_heap[child]]) ++child;
        if (!(m_keys[m_heap[child]] < m_keys[id])) break;
        place(slot, m_heap[child]);
        slot = child;
    }
    place(slot, id);
}

void IndexedHeap::remove(int id) {
    if (!contains(id)) return;
    const int slot = m_positions[id];
    const int last = size() - 1;
    if (slot != last) place(slot, m_heap[last]);
    m_positions[id] = -1;
    m_heap.pop_back();
    if (m_heap.empty()) {
        m_keys.clear();
        m_positions.clear();
        m_freeIds.clear();
        return;
    }
    m_freeIds.push_back(id);
    if (slot < size()) {
        const int moved = m_heap[slot];
        if (slot > 0 && m_keys[moved] < m_keys[m_heap[(slot - 1) / 2]])
            moveUp(slot);
        else
            moveDown(slot);
    }
}

void IndexedHeap::update(int id, long long key) {
    if (!contains(id)) return;
    const long long old = m_keys[id];
    m_keys[id] = key;
    if (!(key < old))
        moveDown(m_positions[id]);
    else
        moveUp(m_positions[id]);
}

int IndexedHeap::popMin() {
    if (m_heap.empty()) return 0;
    const int id = m_heap[0];
    remove(id);
    return id;
}

void IndexedHeap::clear() {
    m_freeIds.clear();
    m_positions.clear();
    m_heap.clear();
    m_keys.clear();
}

}  // namespace iface
