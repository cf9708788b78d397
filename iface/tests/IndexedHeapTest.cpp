#include "iface/IndexedHeap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>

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

}  // namespace
}  // namespace iface
