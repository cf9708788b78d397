// Binary min-heap of 64-bit keys (stamps) whose entries keep stable ids (slots) while they are in
// the heap.
#ifndef IFACE_INDEXEDHEAP_H
#define IFACE_INDEXEDHEAP_H

#include <vector>

namespace iface {

class IndexedHeap {
public:
    int insert(long long key);
    // Ignored for an id that is not in the heap.
    void remove(int id);
    void update(int id, long long key);
    void updateKey(int id, long long key) { update(id, key); }
    // 0 and nothing removed on an empty heap.
    int popMin();
    void clear();
    // The id with the smallest key; the heap must not be empty.
    int top() const { return m_heap[0]; }
    int size() const { return static_cast<int>(m_heap.size()); }
    bool contains(int id) const;
    long long key(int id) const { return m_keys[id]; }
    long long stamp(int slot) const { return key(slot); }

private:
    void moveUp(int slot);
    void moveDown(int slot);
    void place(int slot, int id);

    std::vector<int> m_freeIds;
    std::vector<int> m_positions;
    std::vector<int> m_heap;
    std::vector<long long> m_keys;
};

}  // namespace iface

#endif
