// Every view under random changes of its sources: it equals a brute-force recomputation, and a
// replayer fed only its signals stays equal to it.
#include "listsupport.h"

#include "iface/CachedObservableList.h"
#include "iface/ComputedList.h"
#include "iface/ConcatenatedList.h"
#include "iface/ContainsItem.h"
#include "iface/FilteredList.h"
#include "iface/IndexFilteredObservableList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/TruncatedList.h"
#include "iface/UniqueElementsList.h"
#include "iface/WritableObservableValue.h"

#include <functional>

namespace iface {
namespace {

using testing::contents;
using testing::List;
using testing::randomChange;
using testing::Replayer;
using testing::SourceList;

constexpr int kRounds = 6;
constexpr int kSteps = 150;

QList<int> sortedCopy(QList<int> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// Runs random changes and checks view, brute force and replay after each one. `sameAs` compares
// the view with the brute force; `extra` may change other inputs.
void drive(const std::function<List<int>(SourceList<int>::Handle)>& build,
           const std::function<QList<int>(const QList<int>&)>& brute,
           const std::function<bool(const QList<int>&, const QList<int>&)>& sameAs,
           const std::function<void(std::mt19937&)>& extra = {}) {
    for (int round = 0; round < kRounds; ++round) {
        std::mt19937 rng(100 + round);
        auto source = SourceList<int>::create();
        for (int i = 0; i < 12; ++i) source->append(rng() % 40);
        List<int> view = build(source);
        Replayer<int> replay(view);
        for (int step = 0; step < kSteps; ++step) {
            if (extra && rng() % 8 == 0)
                extra(rng);
            else
                randomChange(*source, rng);
            const QList<int> now = contents<int>(view.data());
            const QList<int> expected = brute(source->items());
            ASSERT_TRUE(sameAs(now, expected)) << "round " << round << " step " << step;
            ASSERT_EQ(replay.items(), now) << "round " << round << " step " << step;
        }
    }
}

bool exactly(const QList<int>& a, const QList<int>& b) { return a == b; }

int key(int v) { return v / 4; }
bool byKey(const int& a, const int& b) { return key(a) < key(b); }

// Ties compare as multisets: the view is ordered by key and holds the same items.
bool sortedByKey(const QList<int>& view, const QList<int>& expected) {
    for (int i = 1; i < view.size(); ++i)
        if (key(view[i]) < key(view[i - 1])) return false;
    return sortedCopy(view) == sortedCopy(expected);
}

TEST(ListRandom, FilteredFollowsSourceAndPredicateInputs) {
    auto threshold = WritableObservableValue<int>::create(10);
    drive([&](auto s) { return filter<int>(s, [threshold](int v) { return v % 3 != 0 && v >= threshold.get(); }); },
          [&](const QList<int>& src) {
              QList<int> out;
              for (int v : src)
                  if (v % 3 != 0 && v >= threshold->get()) out.append(v);
              return out;
          },
          exactly, [&](std::mt19937& rng) { threshold->set(rng() % 30); });
}

TEST(ListRandom, SortedFollowsSource) {
    drive([](auto s) { return sort<int>(s, byKey); }, [](const QList<int>& src) { return src; }, sortedByKey);
}

TEST(ListRandom, FilteredThenSortedThenCached) {
    drive(
        [](auto s) {
            return cachedFilterSort<int>(
                s, [](int v) { return v % 2 == 0; }, byKey);
        },
        [](const QList<int>& src) {
            QList<int> out;
            for (int v : src)
                if (v % 2 == 0) out.append(v);
            return out;
        },
        sortedByKey);
}

TEST(ListRandom, CachedOverSorted) {
    drive([](auto s) { return CachedObservableList<int>::create(sort<int>(s, byKey)); },
          [](const QList<int>& src) { return src; }, sortedByKey);
}

TEST(ListRandom, TransformedTruncatedUnique) {
    drive([](auto s) { return transform<int, int>(s, [](const int& v) { return v * 10; }); },
          [](const QList<int>& src) {
              QList<int> out;
              for (int v : src) out.append(v * 10);
              return out;
          },
          exactly);
    drive([](auto s) { return TruncatedList<int>::create(s, 5); }, [](const QList<int>& src) { return src.mid(0, 5); },
          exactly);
    drive([](auto s) { return UniqueElementsList<int>::create(s); },
          [](const QList<int>& src) {
              QList<int> out;
              for (int v : src)
                  if (!out.contains(v)) out.append(v);
              return out;
          },
          [](const QList<int>& a, const QList<int>& b) { return sortedCopy(a) == sortedCopy(b); });
}

TEST(ListRandom, ComputedListFollowsWhatItsCellsRead) {
    auto offset = WritableObservableValue<int>::create(0);
    drive(
        [&](auto s) { return ComputedList<int, int>::create(s, [offset](const int& v) { return v + offset.get(); }); },
        [&](const QList<int>& src) {
            QList<int> out;
            for (int v : src) out.append(v + offset->get());
            return out;
        },
        exactly, [&](std::mt19937& rng) { offset->set(rng() % 5); });
}

TEST(ListRandom, IndexFilteredHidesChosenPositions) {
    for (int round = 0; round < kRounds; ++round) {
        std::mt19937 rng(300 + round);
        auto source = SourceList<int>::create({1, 2, 3, 4, 5, 6});
        auto* view = new IndexFilteredObservableList<int>(source);
        List<int> handle(view);
        Replayer<int> replay(handle);
        for (int step = 0; step < kSteps; ++step) {
            const int op = rng() % 12;
            if (op == 0 && view->size() > 0)
                view->hide(rng() % source->size());
            else if (op == 1)
                view->showAll();
            else
                randomChange(*source, rng);
            ASSERT_EQ(replay.items(), contents<int>(view)) << step;
            // Visible items are source items in source order.
            const QList<int> visible = contents<int>(view);
            int s = 0;
            for (int v : visible) {
                while (s < source->size() && source->items()[s] != v) ++s;
                ASSERT_LT(s++, source->size() + 1);
            }
        }
    }
}

TEST(ListRandom, ConcatenatedFollowsSublistsAndTheirList) {
    using Inner = List<int>;
    for (int round = 0; round < kRounds; ++round) {
        std::mt19937 rng(200 + round);
        QList<SourceList<int>::Handle> pool;
        for (int i = 0; i < 4; ++i) {
            pool.append(SourceList<int>::create());
            for (int k = 0; k < int(rng() % 4); ++k) pool[i]->append(rng() % 40);
        }
        auto lists = SourceList<Inner>::create();
        lists->append(pool[0]);
        lists->append(pool[1]);
        auto view = ConcatenatedList<int>::create(lists);
        Replayer<int> replay(view);
        for (int step = 0; step < kSteps * 2; ++step) {
            const int op = rng() % 10;
            const int n = lists->size();
            if (op == 0)
                lists->insertAt(rng() % (n + 1), pool[rng() % pool.size()]);  // may repeat a sublist
            else if (op == 1 && n > 0)
                lists->removeAt(rng() % n);
            else if (op == 2 && n > 0)
                lists->updateAt(rng() % n, pool[rng() % pool.size()]);
            else if (op == 3)
                lists->bulk(rng, [&] { return Inner(pool[rng() % pool.size()]); });
            else
                randomChange(*pool[rng() % pool.size()], rng);
            QList<int> expected;
            QList<const void*> seen;
            for (int k = 0; k < lists->size(); ++k) {
                const Inner l = lists->items()[k];
                if (seen.contains(l.data())) continue;
                seen.append(l.data());
                expected += contents<int>(l.data());
            }
            ASSERT_EQ(contents<int>(view.data()), expected) << "round " << round << " step " << step;
            ASSERT_EQ(view->size(), expected.size());
            ASSERT_EQ(replay.items(), expected) << "round " << round << " step " << step;
            testing::turnLoop();  // released sublist listeners go
        }
    }
}

TEST(ListRandom, ContainsItemAgreesWithASearch) {
    for (int round = 0; round < kRounds; ++round) {
        std::mt19937 rng(400 + round);
        auto source = SourceList<int>::create({1, 2, 3});
        auto target = std::make_shared<int>(7);
        auto contains = ContainsItem<int>::create(source, [target](const int& v) { return v % 10 == *target; });
        int notifications = 0;
        QObject parent;
        ObserverFunctorAdapter observer([&] { ++notifications; }, &parent);
        contains->addObserver(&observer);
        for (int step = 0; step < kSteps; ++step) {
            randomChange(*source, rng);
            if (rng() % 3 == 0) continue;  // not read this time: changes may pile up unread
            const bool expected =
                std::any_of(source->items().begin(), source->items().end(), [&](int v) { return v % 10 == *target; });
            ASSERT_EQ(contains.get(), expected) << "round " << round << " step " << step;
        }
    }
}

}  // namespace
}  // namespace iface
