#include "listsupport.h"

#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"

#include <gtest/gtest.h>

namespace iface::testing {
namespace {

// A map of int keys that counts reads and lets a test change the values of keys.
class KeyedValues : public BaseMap<int, int> {
public:
    int value(const int& key) override {
        ++reads;
        return key * 100 + bump.value(key);
    }
    void change(const QList<int>& keys, bool affectValues = true) {
        for (int k : keys) bump[k] += affectValues ? 1 : 0;
        notifyMapChanged(MapChange(keys));
    }
    void changeAll() {
        for (auto it = bump.begin(); it != bump.end(); ++it) ++it.value();
        notifyMapChanged(MapChange());
    }
    int reads = 0;
    QHash<int, int> bump;
};

struct Fixture {
    SourceList<int>::Handle source = SourceList<int>::create();
    KeyedValues* values = new KeyedValues;
    ObservableMap<int, int> map{values};
    List<int> list;
    explicit Fixture(const QList<int>& items) {
        source = SourceList<int>::create(items);
        list = LazyTransformedObservableListImpl<int, int>::create(source, map);
    }
    LazyTransformedObservableListImpl<int, int>* impl() const {
        return static_cast<LazyTransformedObservableListImpl<int, int>*>(list.data());
    }
};

TEST(LazyTransformTest, ReadsAreCachedAndOnlyReadPositionsAnnounceUpdates) {
    Fixture f({1, 2, 3, 4, 5, 6});
    SignalLog log(f.list.data());
    EXPECT_EQ(f.list.at(2), 300);
    EXPECT_EQ(f.list.at(2), 300);
    EXPECT_EQ(f.values->reads, 1);
    f.source->updateAt(2, 7);
    EXPECT_EQ(log.take(), QStringList{"updated 2"});
    f.source->updateAt(2, 8);  // not read since the last report: dropped
    EXPECT_EQ(log.take(), QStringList{});
    f.source->updateAt(5, 9);  // never read
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(f.list.at(2), 800);
    EXPECT_EQ(f.list.at(0), 100);
    f.values->change({8, 1});
    EXPECT_EQ(log.take(), QStringList{"changed"});
    f.list.at(0);
    f.values->change({1, 4}, false);  // named but equal values: nothing to tell
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(f.list->className(), "BaseListImpl -> LazyTransformedObservableList(BaseMap)");
}

TEST(LazyTransformTest, AKeyShownTwiceRefreshesBothPositions) {
    Fixture f({5, 1, 5});
    SignalLog log(f.list.data());
    f.list.at(0);
    f.list.at(2);
    f.values->change({5});
    EXPECT_EQ(log.take(), QStringList{"changed"});
    EXPECT_EQ(f.list.at(0), 501);
    EXPECT_EQ(f.list.at(2), 501);
}

TEST(LazyTransformTest, OutOfBoundsReadLogsAndAnswersDefault) {
    Fixture f({});
    LogCapture capture;
    EXPECT_EQ(f.list.size(), 0);
    EXPECT_EQ(f.list.at(0), 0);
    ASSERT_EQ(capture.lines.size(), 1);
    EXPECT_TRUE(capture.lines[0].endsWith("Index out of bounds accessing LazyTransformedObservableList!"));
}

TEST(LazyTransformTest, The151stDistinctReadSuspendsCaching) {
    QList<int> items;
    for (int i = 0; i < 200; ++i) items << i;
    Fixture f(items);
    SignalLog log(f.list.data());
    for (int i = 0; i < 150; ++i) f.list.at(i);
    EXPECT_FALSE(f.impl()->cachingSuspended());
    EXPECT_EQ(f.impl()->cachedCount(), 150);
    f.list.at(150);
    EXPECT_TRUE(f.impl()->cachingSuspended());
    EXPECT_EQ(f.impl()->cachedCount(), 0);
    const int before = f.values->reads;
    f.list.at(3);
    f.list.at(3);
    EXPECT_EQ(f.values->reads - before, 2);  // uncached reads
    f.values->changeAll();                   // names no key: a full reset, cached again
    EXPECT_EQ(log.take(), QStringList{"changed"});
    EXPECT_FALSE(f.impl()->cachingSuspended());
    f.list.at(3);
    f.list.at(3);
    EXPECT_EQ(f.values->reads - before, 3);
}

// Uncached, a change of the key of a read position is that position's update, not a reset of all.
TEST(LazyTransformTest, UncachedReadPositionsAreStillUpdatedOneByOne) {
    QList<int> items;
    for (int i = 0; i < 200; ++i) items << i;
    Fixture f(items);
    SignalLog log(f.list.data());
    for (int i = 0; i <= 150; ++i) f.list.at(i);
    ASSERT_TRUE(f.impl()->cachingSuspended());
    f.values->change({3});
    EXPECT_EQ(log.take(), QStringList{"updated 3"});
    f.values->change({3});  // not read since its report
    EXPECT_EQ(log.take(), QStringList{});
    f.values->change({7, 199});  // 7 read while cached, 199 never read
    EXPECT_EQ(log.take(), QStringList{"updated 7"});
    EXPECT_EQ(f.list.at(7), 701);
    // Read positions move with the source.
    f.source->insertAt(0, 500);
    f.values->change({9});
    f.source->removeAt(0);
    f.values->change({20});
    EXPECT_EQ(log.take(), QStringList({"added 0", "updated 10", "removed 0", "updated 20"}));
    EXPECT_TRUE(f.impl()->cachingSuspended());
    // Two read positions at once: a full reset, cached again.
    f.values->change({7, 11});
    EXPECT_EQ(log.take(), QStringList{"changed"});
    EXPECT_FALSE(f.impl()->cachingSuspended());
    EXPECT_EQ(f.list.at(11), 1101);
}

TEST(LazyTransformTest, AChangeAtAnEndKeepsUnreadEntriesOneInsideDropsThem) {
    Fixture f({1, 2, 3});
    f.list.at(0);
    f.values->change({1});  // entry 0 reported, so unread now
    f.source->append(4);
    EXPECT_EQ(f.impl()->cachedCount(), 1);
    f.source->insertAt(0, 9);
    EXPECT_EQ(f.impl()->cachedCount(), 1);
    const int reads = f.values->reads;
    EXPECT_EQ(f.list.at(1), 101);
    EXPECT_EQ(f.values->reads, reads) << "the entry moved with its key";
    f.source->insertAt(2, 8);
    EXPECT_EQ(f.impl()->cachedCount(), 1) << "a read entry moves";
    f.values->change({1});
    f.source->insertAt(1, 7);
    EXPECT_EQ(f.impl()->cachedCount(), 0) << "an unread one goes";
}

// A source of 10,000 keys that takes one at its end as its first goes, again and again, read at its
// end each time as a chat's row reads its newest text, past the cache's limit: each change is that
// removal and that addition, and the reads and the updates still name the right positions.
TEST(LazyTransformTest, AKeyAddedAsTheFirstGoesIsThatRemovalAndAddition) {
    QList<int> items;
    for (int i = 0; i < 10000; ++i) items << i;
    Fixture f(items);
    SignalLog log(f.list.data());
    Replayer<int> replay(f.list);
    for (int text = 10000; text < 10300; ++text) {
        f.source->removeAt(0);
        f.source->append(text);
        ASSERT_EQ(log.take(), QStringList({"removed 0", "added 9999"})) << text;
        ASSERT_EQ(f.list.at(9999), text * 100) << text;
        f.list.at(9998);
    }
    EXPECT_TRUE(f.impl()->cachingSuspended());
    f.values->change({10299});
    EXPECT_EQ(log.take(), QStringList({"updated 9999"}));
    QList<int> truth;
    for (int v : f.source->items()) truth << v * 100 + f.values->bump.value(v);
    EXPECT_EQ(replay.items(), truth);
}

TEST(LazyTransformTest, WritableSourcesNameTheChain) {
    auto source = WritableList<QString>::create();
    auto map = WritableMap<QString, int>::create();
    auto list = LazyTransformedObservableListImpl<QString, int>::create(source, map);
    EXPECT_EQ(list->className(), "WritableList -> LazyTransformedObservableList(WritableMap)");
    auto computed = lazyTransform<int, int>(SourceList<int>::create({1}), [](const int& k) { return k * 2; });
    EXPECT_EQ(computed.at(0), 2);
}

// A replayer of the list's signals reads only what the signals name; with the view's readers
// reading every row they are told about, the copy must always equal the truth.
TEST(LazyTransformTest, SignalsKeepAReplayedCopyEqualUnderRandomChanges) {
    for (unsigned seed : {3u, 5u, 8u}) {
        std::mt19937 rng(seed);
        QList<int> items;
        const int n = seed == 8 ? 170 : 12;  // the large one runs with caching suspended at times
        for (int i = 0; i < n; ++i) items << int(rng() % 40);
        Fixture f(items);
        Replayer<int> replay(f.list);
        for (int step = 0; step < 1500; ++step) {
            if (rng() % 3 == 0) {
                const int kind = rng() % 8;
                if (kind == 0)
                    f.values->changeAll();
                else
                    f.values->change({int(rng() % 40), int(rng() % 40)}, kind != 1);
            } else {
                randomChange(*f.source, rng);
            }
            QList<int> truth;
            for (int v : f.source->items()) truth << v * 100 + f.values->bump.value(v);
            ASSERT_EQ(replay.items(), truth) << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace
}  // namespace iface::testing
