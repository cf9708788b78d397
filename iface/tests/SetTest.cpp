#include "listsupport.h"

#include "iface/ListToSetAdapter.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMapValueSet.h"
#include "iface/SetToListAdapter.h"
#include "iface/WritableMap.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

namespace iface::testing {
namespace {

struct DiffLog {
    QStringList lines;
    QSharedPointer<ObservableSetImplFunctorAdapter> adapter;
    explicit DiffLog(ObservableSetImplBase* set)
        : adapter(new ObservableSetImplFunctorAdapter(set, [this](SetDiff d) {
              const auto* c = d.content<int>();
              QStringList added, removed;
              for (int v : c->added) added << QString::number(v);
              for (int v : c->removed) removed << QString::number(v);
              std::sort(added.begin(), added.end());
              std::sort(removed.begin(), removed.end());
              lines << "+" + added.join(',') + " -" + removed.join(',');
          })) {}
    QStringList take() {
        QStringList out;
        out.swap(lines);
        return out;
    }
};

QList<int> sorted(QList<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(SetTest, WritesAnnounceTheirDifferenceBeforeTheChange) {
    auto set = WritableSet<int>::create();
    QStringList order;
    ObservableSetImplFunctorAdapter adapter(set.data(), [&](SetDiff) { order << "set"; });
    QObject::connect(set.data(), &ObservableImpl::observableChanged, [&] { order << "observable"; });
    set->insert(1);
    set->insert(1);
    set->remove(7);
    EXPECT_EQ(order, (QStringList{"set", "observable"}));
    EXPECT_TRUE(set.contains(1));
    EXPECT_EQ(set->className(), "WritableSet");
    DiffLog log(set.data());
    set->assign({1, 2, 3});
    set->assign({3, 4});
    EXPECT_EQ(log.take(), (QStringList{"+2,3 -", "+4 -1,2"}));
}

TEST(SetTest, ListToSetFollowsItsListWithDuplicates) {
    auto list = SourceList<int>::create({1, 2, 1});
    auto set = ListToSetAdapter<int>::create(list);
    DiffLog log(set.data());
    EXPECT_EQ(set.size(), 2);
    list->removeAt(0);     // another 1 remains
    list->insertAt(0, 2);  // already present
    EXPECT_EQ(log.take(), QStringList{});
    list->updateAt(0, 5);
    list->removeAt(2);
    EXPECT_EQ(log.take(), (QStringList{"+5 -", "+ -1"}));
    EXPECT_EQ(set->className(), "BaseListImpl -> ListToSetAdapter");
}

TEST(SetTest, MapValueSetFollowsKeysOnlyAfterItsFirstRead) {
    auto keys = WritableSet<int>::create();
    auto map = WritableMap<int, int>::create();
    for (int k = 0; k < 5; ++k) map->set(k, k % 3);
    keys->insert(0);
    auto values = ObservableMapValueSet<int, int>::create(keys, map);
    DiffLog log(values.data());
    keys->insert(1);
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(sorted(values->elements()), (QList<int>{0, 1}));
    keys->insert(2);
    keys->insert(3);  // value 0 already there
    keys->remove(0);  // 0 still reached through 3
    EXPECT_EQ(log.take(), QStringList{"+2 -"});
    map->set(3, 9);  // a value change alone does not rebuild
    EXPECT_EQ(log.take(), QStringList{});
    EXPECT_EQ(values->className(), "WritableSet -> ObservableMapValueSet(WritableMap)");
}

TEST(SetTest, SetToListAppendsAndKeepsPlacesUnderRandomChanges) {
    std::mt19937 rng(11);
    auto set = WritableSet<int>::create();
    for (int i = 0; i < 10; ++i) set->insert(int(rng() % 30));
    auto list = SetToListAdapter<int>::create(set);
    Replayer<int> replay(list);
    SignalLog log(list.data());
    set->insert(100);
    ASSERT_EQ(log.take(), QStringList{"changed mapper"});
    QList<int> kept;
    for (int k = 0; k < set.size() - 1; ++k) kept << k;
    EXPECT_EQ(mapped(*log.mapper, kept.size()), kept);
    EXPECT_EQ(list.at(list.size() - 1), 100);
    for (int step = 0; step < 500; ++step) {
        QList<int> next;
        for (int v : set->elements())
            if (rng() % 4) next << v;
        for (int a = rng() % 3; a > 0; --a) next << int(rng() % 30);
        set->assign(next);
        ASSERT_EQ(replay.items(), contents<int>(list.data())) << "step " << step;
        ASSERT_EQ(sorted(replay.items()), sorted(set->elements())) << "step " << step;
    }
    EXPECT_EQ(list->className(), "WritableSet -> SetToListAdapter");
}

// The elements a set's differences add up to.
struct DiffReplay {
    QSet<int> elements;
    QSharedPointer<ObservableSetImplFunctorAdapter> adapter;
    DiffReplay(ObservableSetImplBase* set, const QList<int>& start)
        : elements(start.begin(), start.end()), adapter(new ObservableSetImplFunctorAdapter(set, [this](SetDiff d) {
              for (int v : d.content<int>()->added) EXPECT_TRUE(!elements.contains(v)) << "added twice: " << v;
              for (int v : d.content<int>()->removed) EXPECT_TRUE(elements.remove(v)) << "not there: " << v;
              for (int v : d.content<int>()->added) elements.insert(v);
          })) {}
    QList<int> sorted() const { return iface::testing::sorted(QList<int>(elements.begin(), elements.end())); }
};

QList<int> distinct(const QList<int>& values) {
    QList<int> out = sorted(values);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int st_hashes = 0;
struct CountingHash {
    std::size_t operator()(int v) const {
        ++st_hashes;
        return std::size_t(v);
    }
};

TEST(SetTest, ListToSetFollowsRandomChangesOneLookupAtATime) {
    std::mt19937 rng(5);
    auto list = SourceList<int>::create({});
    for (int i = 0; i < 1000; ++i) list->insertAt(i, i);
    auto set = ListToSetAdapter<int, iEqual<int>, CountingHash>::create(list);
    DiffReplay replay(set.data(), set->elements());
    st_hashes = 0;
    list->updateAt(500, 2000);
    list->removeAt(0);
    list->insertAt(0, 7);
    EXPECT_LT(st_hashes, 20) << "single changes do not read the whole list again";
    EXPECT_EQ(replay.sorted(), distinct(contents<int>(list.data())));
    for (int step = 0; step < 2000; ++step) {
        randomChange(*list, rng);
        ASSERT_EQ(replay.sorted(), distinct(contents<int>(list.data()))) << "step " << step;
        ASSERT_EQ(sorted(set->elements()), replay.sorted()) << "step " << step;
    }
}

TEST(SetTest, MapValueSetReadsTheValuesOfChangedKeysOnly) {
    std::mt19937 rng(7);
    int reads = 0;
    auto keys = WritableSet<int>::create();
    QList<int> start;
    for (int k = 0; k < 1000; ++k) start << k;
    keys->assign(start);
    auto values = ObservableMapValueSet<int, int>::create(keys, MapUtil::invariantMap<int, int>([&reads](const int& k) {
                                                              ++reads;
                                                              return k % 7;
                                                          }));
    DiffReplay replay(values.data(), values->elements());
    EXPECT_EQ(replay.sorted(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    reads = 0;
    keys->remove(3);
    keys->insert(1003);
    EXPECT_EQ(reads, 1);
    for (int step = 0; step < 500; ++step) {
        QList<int> next;
        for (int k : keys->elements())
            if (rng() % 4) next << k;
        for (int a = rng() % 3; a > 0; --a) next << int(rng() % 60);
        keys->assign(next);
        QList<int> expected;
        for (int k : next) expected << k % 7;
        ASSERT_EQ(replay.sorted(), distinct(expected)) << "step " << step;
        ASSERT_EQ(sorted(values->elements()), replay.sorted()) << "step " << step;
    }
}

}  // namespace
}  // namespace iface::testing
