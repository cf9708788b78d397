#include "iface/IndexedHeap.h"
#include "iface/LruIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace iface {
namespace {

TEST(IndexedHeap, RandomOperationsAgreeWithMultiset) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        IndexedHeap heap;
        std::multiset<long long> keys;
        std::map<int, long long> live;  // id -> key
        for (int step = 0; step < 400; ++step) {
            const int op = rng() % 10;
            if (op < 4 || live.empty()) {
                const long long key = static_cast<long long>(rng() % 50) - 10;
                const int id = heap.insert(key);
                ASSERT_EQ(live.count(id), 0u) << "id handed out twice";
                live[id] = key;
                keys.insert(key);
            } else if (op < 6) {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                heap.remove(it->first);
                keys.erase(keys.find(it->second));
                live.erase(it);
            } else if (op < 8) {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                const long long key = static_cast<long long>(rng() % 50) - 10;
                heap.update(it->first, key);
                keys.erase(keys.find(it->second));
                keys.insert(key);
                it->second = key;
            } else {
                const int id = heap.popMin();
                ASSERT_EQ(live.count(id), 1u);
                EXPECT_EQ(live[id], *keys.begin());
                keys.erase(keys.begin());
                live.erase(id);
            }
            ASSERT_EQ(heap.size(), static_cast<int>(keys.size()));
            if (!keys.empty()) {
                ASSERT_EQ(heap.key(heap.top()), *keys.begin());
            }
            // Ids not in the heap are ignored.
            heap.remove(-1);
            heap.update(100000, 0);
        }
    }
}

TEST(IndexedHeap, EdgeCases) {
    IndexedHeap heap;
    EXPECT_EQ(heap.popMin(), 0);
    const int a = heap.insert(5);
    const int b = heap.insert(9);
    const int c = heap.insert(7);
    heap.remove(b);  // largest key while others remain: its id is reused
    EXPECT_EQ(heap.insert(8), b);
    heap.remove(c);  // from the middle
    EXPECT_EQ(heap.top(), a);
    heap.remove(a);
    heap.remove(b);
    EXPECT_EQ(heap.size(), 0);
    EXPECT_EQ(heap.insert(1), 0);  // an emptied heap starts its ids afresh
}

// Pops every slot, smallest stamp first.
std::vector<long long> drain(IndexedHeap& heap) {
    std::vector<long long> out;
    while (heap.size() > 0) out.push_back(heap.stamp(heap.popMin()));
    return out;
}

TEST(IndexedHeap, MovedEntrySmallerThanItsNewParentRises) {
    IndexedHeap heap;
    int handles[7];
    const long long stamps[] = {1, 10, 2, 11, 12, 3, 4};
    for (int i = 0; i < 7; ++i) handles[i] = heap.insert(stamps[i]);
    // Stamp 4 moves from the other subtree under the parent holding 10.
    heap.remove(handles[3]);
    EXPECT_EQ(heap.stamp(heap.top()), 1);
    EXPECT_EQ(drain(heap), (std::vector<long long>{1, 2, 3, 4, 10, 12}));
}

TEST(IndexedHeap, FreedSlotIsReusedLastInFirstOut) {
    IndexedHeap heap;
    const int a = heap.insert(1);
    const int b = heap.insert(2);
    const int c = heap.insert(3);
    heap.remove(c);  // last in heap order
    EXPECT_EQ(heap.insert(0), c);
    EXPECT_EQ(heap.top(), c);
    heap.remove(a);
    heap.remove(b);
    EXPECT_EQ(heap.insert(5), b);
    EXPECT_EQ(heap.insert(6), a);
    EXPECT_EQ(heap.insert(7), 3);
}

TEST(IndexedHeap, SlotsOutsideTheHeapAreIgnored) {
    IndexedHeap heap;
    const int a = heap.insert(4);
    const int b = heap.insert(8);
    heap.remove(a);
    for (int slot : {a, -1, 2, 1000}) {
        heap.update(slot, 0);
        heap.updateKey(slot, 0);
        heap.remove(slot);
    }
    EXPECT_EQ(heap.size(), 1);
    EXPECT_EQ(heap.top(), b);
    EXPECT_EQ(heap.stamp(b), 8);
}

TEST(IndexedHeap, RemovingTheOnlySlotStartsAfresh) {
    IndexedHeap heap;
    for (int i = 0; i < 3; ++i) heap.insert(i);
    heap.remove(1);
    heap.remove(0);
    heap.remove(2);
    EXPECT_EQ(heap.size(), 0);
    EXPECT_FALSE(heap.contains(1));
    EXPECT_EQ(heap.insert(9), 0);
    EXPECT_EQ(heap.top(), 0);
}

TEST(IndexedHeap, UseCounterOfAnLruIndexRestartsAfterAClear) {
    LruIndex<int, int, boost::hash<int>, std::equal_to<int>> index(2);
    index.insert(1, 10);
    index.insert(2, 20);
    index.touch(*index.find(1));
    index.insert(3, 30);  // evicts 2, the least recently used
    EXPECT_EQ(index.find(2), nullptr);
    ASSERT_NE(index.find(1), nullptr);
    EXPECT_EQ(index.clock(), 4);
    index.clear();
    index.insert(7, 70);
    EXPECT_EQ(index.clock(), 1);
    EXPECT_EQ(index.size(), 1);
}

}  // namespace
}  // namespace iface
