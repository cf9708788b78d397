#include "support.h"

#include "iface/CachedMap.h"
#include "iface/CompositeMap.h"
#include "iface/ObservableListImpl.h"
#include "iface/WritableMap.h"

#include <gtest/gtest.h>

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

#include <deque>
#include <random>

namespace iface::testing {
namespace {

// Records what a map announced: "null" or the keys joined by ",".
template <class K>
class ChangeLog {
public:
    explicit ChangeLog(ObservableMapImplBase* map) : m_adapter([this](const MapChange& c) { record(c); }) {
        m_adapter.startListening(map);
    }
    QStringList take() {
        QStringList out;
        out.swap(lines);
        return out;
    }
    QStringList lines;

private:
    void record(const MapChange& c) {
        const QList<K>* keys = c.keys<K>();
        if (!keys) {
            lines << QStringLiteral("null");
            return;
        }
        QStringList parts;
        for (const K& k : *keys) parts << QVariant::fromValue(k).toString();
        lines << parts.join(',');
    }
    ObservableMapImplFunctorAdapter m_adapter;
};

// A source that counts its reads and answers key * 10 + generation of the key.
class CountingMap : public BaseMap<int, int> {
public:
    int value(const int& key) override {
        ++reads;
        return key * 10 + generation.value(key);
    }
    void change(const QList<int>& keys) {
        for (int k : keys) ++generation[k];
        notifyMapChanged(MapChange(keys));
    }
    void changeAll() {
        for (int k = 0; k < 1000; ++k) ++generation[k];
        notifyMapChanged(MapChange());
    }
    int reads = 0;
    QHash<int, int> generation;
};

TEST(WritableMapTest, WritesReportOnlyVisibleChanges) {
    auto map = WritableMap<QString, int>::create();
    ChangeLog<QString> log(map.data());
    map->set("a", 1);
    map->set("a", 1);
    EXPECT_EQ(log.take(), QStringList{"a"});
    map->set("b", 0);  // equals the default: stored, silent
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(map.get("b"), 0);
    map->remove("zz");
    EXPECT_EQ(log.take(), QStringList{});
    map->remove("a");
    EXPECT_EQ(log.take(), QStringList{"a"});
    EXPECT_EQ(map.get("a"), 0);
    EXPECT_EQ(map->className(), "WritableMap");
}

TEST(WritableMapTest, ObserversWakeAfterChangeReceivers) {
    auto map = WritableMap<int, int>::create();
    QStringList order;
    ObservableMapImplFunctorAdapter adapter([&](const MapChange&) { order << "map"; });
    adapter.startListening(map.data());
    QObject::connect(map.data(), &ObservableImpl::observableChanged, [&] { order << "observable"; });
    map->set(1, 5);
    EXPECT_EQ(order, (QStringList{"map", "observable"}));
}

TEST(WritableMapTest, ListValuesShareOneDefaultList) {
    using L = ObservableList<int, ObservableListImpl<int>>;
    auto map = WritableMap<QString, L>::create();
    map->set("x", L());
    EXPECT_TRUE(map.get("k2") == map.get("k3"));
}

TEST(MapBaseTest, DefaultHandleAndIdentityMap) {
    ObservableMap<int, QString> empty;
    EXPECT_EQ(empty.get(7), QString());
    EXPECT_EQ(empty->className(), "ObservableMapImpl");
    auto id = IdentityMap<QString>::create();
    EXPECT_EQ(id.get(""), "");
    EXPECT_EQ(id.get("abc"), "abc");
    EXPECT_EQ(id->className(), "IdentityMap");
    // The last handle deletes the map.
    QPointer<QObject> watch(empty.data());
    {
        ObservableMap<int, QString> copy = empty;
        empty = ObservableMap<int, QString>();
        EXPECT_TRUE(watch);
    }
    EXPECT_FALSE(watch);
}

TEST(MapBaseTest, ReadsThroughHandlesAreTracked) {
    auto map = WritableMap<int, int>::create();
    const auto read = ObservableTracker::track([&] { map.get(3); });
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->begin()->data(), static_cast<Observable*>(map.data()));
}

// Reference model of least-recently-read eviction.
struct LruModel {
    int capacity;
    std::deque<int> order;  // least recent first
    // True on a hit.
    bool read(int key) {
        auto it = std::find(order.begin(), order.end(), key);
        const bool hit = it != order.end();
        if (hit) order.erase(it);
        order.push_back(key);
        while (static_cast<int>(order.size()) > capacity) order.pop_front();
        return hit;
    }
    void drop(int key) {
        auto it = std::find(order.begin(), order.end(), key);
        if (it != order.end()) order.erase(it);
    }
};

TEST(CachedMapTest, ScriptedEvictionOfTheLeastRecentlyRead) {
    auto* source = new CountingMap;
    const ObservableMap<int, int> sourceHandle(source);
    auto cached = CachedMap<int, int>::create(sourceHandle, 150);
    for (int k = 1; k <= 150; ++k) cached.get(k);
    EXPECT_EQ(source->reads, 150);
    cached.get(1);  // the most recent now
    EXPECT_EQ(source->reads, 150);
    cached.get(151);  // evicts 2
    EXPECT_EQ(source->reads, 151);
    cached.get(1);
    cached.get(3);
    EXPECT_EQ(source->reads, 151);
    cached.get(2);
    EXPECT_EQ(source->reads, 152);
}

TEST(CachedMapTest, FollowsAReferenceModelUnderRandomReadsAndChanges) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        const int capacity = seed == 3 ? 0 : 150;
        auto* source = new CountingMap;
        const ObservableMap<int, int> sourceHandle(source);
        auto cached = CachedMap<int, int>::create(sourceHandle, capacity);
        ChangeLog<int> log(cached.data());
        LruModel model{capacity, {}};
        for (int step = 0; step < 5000; ++step) {
            const int op = rng() % 20;
            if (op == 0) {
                const QList<int> keys{int(rng() % 220), int(rng() % 220)};
                source->change(keys);
                for (int k : keys) model.drop(k);
                ASSERT_EQ(log.take(), QStringList{QString("%1,%2").arg(keys[0]).arg(keys[1])});
            } else if (op == 1 && step % 7 == 0) {
                source->changeAll();
                model.order.clear();
                ASSERT_EQ(log.take(), QStringList{"null"});
            } else {
                const int key = rng() % 220;
                const int before = source->reads;
                const int value = cached.get(key);
                ASSERT_EQ(value, key * 10 + source->generation.value(key)) << "seed " << seed << " step " << step;
                ASSERT_EQ(source->reads - before, model.read(key) ? 0 : 1) << "seed " << seed << " step " << step;
            }
            const int cachedCount = static_cast<CachedMap<int, int>*>(cached.data())->cachedCount();
            ASSERT_EQ(cachedCount, static_cast<int>(model.order.size()));
        }
    }
}

TEST(CachedMapTest, RelayedChangeSeesTheFreshValue) {
    auto source = WritableMap<int, int>::create();
    source->set(1, 10);
    auto cached = CachedMap<int, int>::create(source, 150);
    EXPECT_EQ(cached.get(1), 10);
    int seen = -1;
    ObservableMapImplFunctorAdapter adapter([&](const MapChange&) { seen = cached.get(1); });
    adapter.startListening(cached.data());
    source->set(1, 11);
    EXPECT_EQ(seen, 11);
    EXPECT_EQ(cached->className(), "WritableMap -> CachedMap");
}

TEST(CompositeMapTest, SecondMapChangesAreWholeOrExact) {
    auto first = WritableMap<QString, int>::create();
    auto second = WritableMap<int, QString>::create();
    first->set("k1", 1);
    first->set("k2", 2);
    second->set(1, "one");
    second->set(2, "two");
    auto plain = CompositeMap<QString, int, QString>::create(first, second);
    auto unique = UniqueCompositeMap<QString, int, QString>::create(first, second);
    ChangeLog<QString> plainLog(plain.data());
    ChangeLog<QString> uniqueLog(unique.data());
    EXPECT_EQ(plain.get("k2"), "two");
    EXPECT_EQ(unique.get("k1"), "one");
    EXPECT_EQ(unique.get("k2"), "two");
    second->set(2, "TWO");
    EXPECT_EQ(plainLog.take(), QStringList{"null"});
    EXPECT_EQ(uniqueLog.take(), QStringList{"k2"});
    first->set("k1", 3);
    EXPECT_EQ(plainLog.take(), QStringList{"k1"});
    EXPECT_EQ(uniqueLog.take(), QStringList{"k1"});
    second->set(9, "nine");  // never read
    EXPECT_EQ(uniqueLog.take(), QStringList{"null"});
    EXPECT_EQ(plain->className(), "WritableMap.append(WritableMap)");
    EXPECT_EQ(unique->className(), "WritableMap.appendUnique(WritableMap)");
}

TEST(CompositeMapTest, UniqueCompositeForgetsTheLeastRecentlyRead) {
    auto first = IdentityMap<int>::create();
    auto* second = new CountingMap;
    const ObservableMap<int, int> secondHandle(second);
    auto unique = UniqueCompositeMap<int, int, int>::create(first, secondHandle);
    ChangeLog<int> log(unique.data());
    for (int k = 1; k <= 150; ++k) unique.get(k);
    unique.get(1);
    unique.get(151);
    second->change({1, 3});
    EXPECT_EQ(log.take(), QStringList{"1,3"});
    second->change({2});  // forgotten
    EXPECT_EQ(log.take(), QStringList{"null"});
    EXPECT_EQ(unique->valuesEqual(1, 2), false);
}

}  // namespace
}  // namespace iface::testing
