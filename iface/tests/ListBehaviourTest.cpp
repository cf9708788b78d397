#include "listsupport.h"

#include "iface/CachedObservableList.h"
#include "iface/ComputedList.h"
#include "iface/ConcatenatedList.h"
#include "iface/ContainsItem.h"
#include "iface/FilteredList.h"
#include "iface/IndexFilteredObservableList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "iface/TruncatedList.h"
#include "iface/UniqueElementsList.h"
#include "iface/WeakReferenceCache.h"
#include "iface/WritableList.h"
#include "iface/WritableObservableValue.h"

namespace iface {
namespace {

using testing::contents;
using testing::List;
using testing::mapped;
using testing::SignalLog;
using testing::SourceList;

TEST(WritableList, OperationsAndSilence) {
    auto list = WritableList<QString>::create();
    SignalLog log(list.data());
    int sizeSeen = -1;
    QObject::connect(list.data(), &ObservableListBase::itemAdded, [&] { sizeSeen = list->size(); });
    list->append("a");
    EXPECT_EQ(sizeSeen, 1);
    list->append("b");
    EXPECT_FALSE(list->replace(0, "a"));
    EXPECT_TRUE(list->replace(0, "x"));
    EXPECT_FALSE(list->removeAt(-1));
    EXPECT_FALSE(list->removeAt(2));
    EXPECT_TRUE(list->removeAt(1));
    list->replaceAll({"x"});
    list->replaceAll({"y"});
    EXPECT_EQ(log.take(), QStringList({"added 0", "added 1", "updated 0", "removed 1", "changed"}));
    EXPECT_EQ(list->at(5), QString());  // out of range: a default value
    EXPECT_EQ(list->className(), "WritableList");
    auto made = WritableList<int>::create({1});
    EXPECT_EQ(made->size(), 1);
    EXPECT_EQ(ObservableListImpl<int>::create()->className(), "ObservableListImpl");
}

TEST(ObservableListBase, ListReleasedByItsOwnSlotLivesUntilTheEnd) {
    QPointer<QObject> watch;
    int changedAfter = 0;
    {
        auto list = WritableList<int>::create({1});
        watch = list.data();
        auto* raw = list.data();
        auto holder = std::make_shared<WritableList<int>::Handle>(list);
        list = WritableList<int>::Handle(new WritableList<int>);
        QObject::connect(raw, &ObservableListBase::itemRemoved, [&] { holder.reset(); });
        QObject::connect(raw, &ObservableImpl::observableChanged, [&] { changedAfter += watch ? 1 : 0; });
        raw->removeAt(0);
    }
    EXPECT_EQ(changedAfter, 1);
    EXPECT_TRUE(watch.isNull());
}

TEST(ObservableListBase, SignalSignaturesAsConnectionsSpellThem) {
    const QMetaObject& meta = ObservableListBase::staticMetaObject;
    for (const char* signature : {"itemAdded(int)", "itemUpdated(int)", "itemRemoved(int)",
                                  "itemsChanged(QSharedPointer<ObservableListBase::IndexMapper>)", "itemsChanged()"})
        EXPECT_GE(meta.indexOfSignal(signature), 0) << signature;
}

TEST(ObservableListImplFunctorAdapter, EmptyFunctorAndRetarget) {
    auto a = WritableList<int>::create();
    auto b = WritableList<int>::create({1});
    QStringList seen;
    ObservableListImplFunctorAdapter adapter(
        a.data(), [&](int i) { seen << QString("added %1").arg(i); }, {},
        [&](int i) { seen << QString("removed %1").arg(i); },
        [&](const ObservableListBase::Mapper& m) { seen << (m ? "mapper" : "null"); });
    a->append(1);
    a->replace(0, 2);  // no functor: ignored
    adapter.setDataModel(b.data());
    a->append(3);
    b->removeAt(0);
    b->replaceAll({4});
    EXPECT_EQ(seen, QStringList({"added 0", "removed 0", "null"}));
}

bool even(int v) { return v % 2 == 0; }

TEST(FilteredList, SingleChanges) {
    auto source = SourceList<int>::create({1, 2, 3, 4});
    auto view = filter<int>(source, even);
    SignalLog log(view.data());
    source->insertAt(0, 6);
    source->insertAt(0, 5);
    EXPECT_EQ(view->at(0), 6);
    source->updateAt(2, 8);   // 1 -> 8: visible at 1
    source->updateAt(3, 10);  // the 2 after it: still visible, now at 2
    source->updateAt(3, 11);  // stops passing
    source->removeAt(0);      // a failing item: nothing
    EXPECT_EQ(log.take(), QStringList({"added 0", "added 1", "updated 2", "removed 2"}));
    EXPECT_EQ(contents<int>(view.data()), QList<int>({6, 8, 4}));
    EXPECT_EQ(view->className(), "BaseListImpl -> FilteredList");
}

TEST(FilteredList, ChangedPredicateInputGivesOneItemsChanged) {
    auto source = SourceList<int>::create({1, 2, 3, 4, 5, 6});
    auto limit = WritableObservableValue<int>::create(10);
    auto view = filter<int>(source, [limit](int v) { return v < limit.get(); });
    SignalLog log(view.data());
    limit->set(5);
    ASSERT_EQ(log.take(), QStringList({"changed mapper"}));
    EXPECT_EQ(mapped(*log.mapper, 6), QList<int>({0, 1, 2, 3, -1, -1}));
    limit->set(6);  // selects 1..5 now
    EXPECT_EQ(log.take(), QStringList({"changed mapper"}));
    limit->set(7);  // 1..6
    log.take();
    limit->set(8);  // same selection: nothing
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(FilteredList, ReEvaluationKeepsWhatItReadsAgain) {
    // Inputs made on first read and held only by their readers, as live member lists are: a
    // re-evaluation must not let them go before reading them again (they would start afresh).
    int made = 0;
    WeakReferenceCache<int, testing::Cell> cells([&made](int k) {
        ++made;
        return QExplicitlySharedDataPointer<testing::Cell>(new testing::Cell(k));
    });
    const testing::CellRef trigger = testing::makeCell(0);
    auto source = SourceList<int>::create({1, 2, 3});
    auto view = filter<int>(source, [&cells, trigger](int v) { return trigger->get() + cells.get(v)->get() > 1; });
    EXPECT_EQ(made, 3);
    EXPECT_EQ(view.size(), 2);
    cells.find(1)->set(5);
    EXPECT_EQ(view.size(), 3);
    trigger->set(-3);
    EXPECT_EQ(view.size(), 1);
    source->reset({3, 2, 1});
    EXPECT_EQ(made, 3) << "every cell read again was kept";
    EXPECT_EQ(cells.size(), 3);
}

TEST(FilteredList, BulkChangeRereadsKeptItems) {
    auto source = SourceList<int>::create({2, 4, 6});
    auto view = filter<int>(source, even);
    source->changeKeptSilently(1, 5);
    EXPECT_EQ(contents<int>(view.data()), QList<int>({2, 6}));
}

bool byTens(const int& a, const int& b) { return a / 10 < b / 10; }

TEST(SortedList, PlacementAndMoves) {
    auto source = SourceList<int>::create({30, 10, 20, 21});
    auto view = sort<int>(source, byTens);
    SignalLog log(view.data());
    source->append(22);  // equal to two others: placed before them
    EXPECT_EQ(log.take(), QStringList({"added 1"}));
    EXPECT_EQ(view->at(1), 22);
    // Move the first item (10) to the end.
    source->updateAt(1, 40);
    ASSERT_EQ(log.take(), QStringList({"changed mapper"}));
    EXPECT_EQ(mapped(*log.mapper, 5), QList<int>({-1, 0, 1, 2, 3}));
    // An update that keeps its place.
    source->updateAt(0, 31);
    EXPECT_EQ(log.take(), QStringList({"updated 3"}));
    // One among its equals goes before them, as a new equal does (21 after 22 and 20).
    source->updateAt(3, 23);
    ASSERT_EQ(log.take(), QStringList({"changed mapper"}));
    EXPECT_EQ(contents<int>(view.data()), QList<int>({23, 22, 20, 31, 40}));
    // A bulk change that maps everything to itself and changed nothing: silent.
    source->changeKeptSilently(0, 31);
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_EQ(view->className(), "BaseListImpl -> SortedList");
    EXPECT_EQ(view->at(99), 0);
}

// With kept ties an updated item still in order keeps its place among its equals.
TEST(SortedList, KeptTiesLeaveAnUpdatedEqualInPlace) {
    auto source = SourceList<int>::create({30, 10, 20, 21});
    auto view = sort<int>(source, byTens, SortedList<int>::Ties::Kept);
    SignalLog log(view.data());
    EXPECT_EQ(contents<int>(view.data()), QList<int>({10, 20, 21, 30}));
    source->updateAt(3, 23);
    EXPECT_EQ(log.take(), QStringList({"updated 2"}));
    EXPECT_EQ(contents<int>(view.data()), QList<int>({10, 20, 23, 30}));
    source->updateAt(3, 5);  // out of order now: it moves
    ASSERT_EQ(log.take(), QStringList({"changed mapper"}));
    EXPECT_EQ(contents<int>(view.data()), QList<int>({5, 10, 20, 30}));
}

TEST(SortedList, KeptItemThatChangedIsPlacedAgain) {
    auto source = SourceList<int>::create({10, 20, 30});
    auto view = sort<int>(source, byTens);
    SignalLog log(view.data());
    source->changeKeptSilently(0, 99);
    EXPECT_EQ(contents<int>(view.data()), QList<int>({20, 30, 99}));
    EXPECT_EQ(log.take(), QStringList({"changed mapper"}));
}

TEST(SortedList, OutOfRangeSourceIndicesAreIgnored) {
    auto source = SourceList<int>::create({1, 2});
    auto view = sort<int>(source, byTens);
    SignalLog log(view.data());
    QMetaObject::invokeMethod(source.data(), "itemRemoved", Q_ARG(int, 7));
    QMetaObject::invokeMethod(source.data(), "itemUpdated", Q_ARG(int, -1));
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_EQ(view->size(), 2);
}

TEST(ConcatenatedList, Examples) {
    using Inner = List<QString>;
    auto a = WritableList<QString>::create({"a0", "a1"});
    auto b = WritableList<QString>::create({"b0"});
    auto lists = WritableList<Inner>::create();
    lists->append(a);
    lists->append(b);
    auto view = ConcatenatedList<QString>::create(lists);
    SignalLog log(view.data());
    EXPECT_EQ(view->size(), 3);
    EXPECT_EQ(view->at(2), "b0");
    EXPECT_EQ(view->at(3), QString());
    b->removeAt(0);
    b->append("b1");
    EXPECT_EQ(log.take(), QStringList({"removed 2", "added 2"}));
    lists->replace(1, Inner(WritableList<QString>::create({"c"})));
    EXPECT_EQ(log.take(), QStringList({"changed"}));
    EXPECT_EQ(view->className(), "ConcatenatedList{WritableList, WritableList}");
    // A sublist held twice counts once.
    lists->append(a);
    EXPECT_EQ(view->size(), 3);
    a->append("a2");
    EXPECT_EQ(log.take(), QStringList({"changed mapper", "added 2"}));
    EXPECT_EQ(contents<QString>(view.data()), QStringList({"a0", "a1", "a2", "c"}));
    auto empty = ConcatenatedList<QString>::create(WritableList<Inner>::create());
    EXPECT_EQ(empty->className(), "ConcatenatedList{}");
    EXPECT_EQ(concatenate<QString>(a, b)->size(), 4);
}

TEST(ConcatenatedList, SublistRemovedFromInsideItsOwnSignal) {
    using Inner = List<int>;
    auto a = SourceList<int>::create({1});
    auto b = SourceList<int>::create({2});
    auto lists = WritableList<Inner>::create();
    lists->append(a);
    lists->append(b);
    auto view = ConcatenatedList<int>::create(lists);
    SignalLog log(view.data());
    QObject::connect(view.data(), &ObservableListBase::itemAdded, [&] { lists->removeAt(0); });
    a->insertAt(0, 0);
    a->insertAt(0, 5);  // no longer followed
    testing::turnLoop();
    EXPECT_EQ(log.take(), QStringList({"added 0", "changed mapper"}));
    EXPECT_EQ(contents<int>(view.data()), QList<int>({2}));
}

TEST(CachedObservableList, NarrowsBulkChanges) {
    auto source = SourceList<QString>::create({"a", "b", "b", "c"});
    auto view = CachedObservableList<QString>::create(source);
    SignalLog log(view.data());
    source->reset({"a", "b", "b", "c"});
    source->reset({"a", "b", "x", "c"});
    source->reset({"a", "b", "b", "x", "c"});
    source->reset({"a", "b", "b", "b", "x", "c"});  // joins a run: the run's last position
    source->reset({"a", "b", "b", "x", "c"});
    source->reset({"c", "b", "b", "x", "a"});
    source->updateAt(0, "c");  // an equal update is passed on
    EXPECT_EQ(log.take(), QStringList({"updated 2", "added 2", "added 3", "removed 3", "changed", "updated 0"}));
    EXPECT_EQ(view->className(), "BaseListImpl -> CachedObservableList(size=5)");
}

TEST(CachedObservableList, KeptButChangedItemsAreNotHiddenBehindTheMapper) {
    auto source = SourceList<int>::create({1, 2, 3});
    auto view = CachedObservableList<int>::create(source);
    SignalLog log(view.data());
    source->changeKeptSilently(1, 7);
    EXPECT_EQ(log.take(), QStringList({"updated 1"}));
    EXPECT_EQ(view->at(1), 7);
}

TEST(CachedObservableList, HooksRunJustBeforeTheirSignals) {
    auto source = SourceList<QString>::create({"a", "b"});
    auto view = CachedObservableList<QString>::createCached(source);
    SignalLog log(view.data());
    view->setItemAddedHook(
        [&](int i, const QString& v) { log.lines << QStringLiteral("hook added %1 %2").arg(i).arg(v); });
    view->setItemUpdatedHook([&](int i, const QString& before, const QString& after) {
        log.lines << QStringLiteral("hook updated %1 %2>%3").arg(i).arg(before, after);
    });
    view->setItemRemovedHook(
        [&](int i, const QString& v) { log.lines << QStringLiteral("hook removed %1 %2").arg(i).arg(v); });
    view->setItemsChangedHook([&](ObservableListBase::Mapper m, QList<QString> before, QList<QString> after) {
        log.lines << QStringLiteral("hook changed %1 %2>%3")
                         .arg(m ? "mapper" : "none", before.join(QString()), after.join(QString()));
    });
    source->insertAt(1, "x");
    source->updateAt(0, "y");
    source->removeAt(1);
    source->reset({"y", "b", "z"});
    source->reset({"y", "q", "z"});
    source->reset({"r", "s"});
    EXPECT_EQ(log.take(), QStringList({"hook added 1 x", "added 1", "hook updated 0 a>y", "updated 0",
                                       "hook removed 1 x", "removed 1", "hook added 2 z", "added 2",
                                       "hook updated 1 b>q", "updated 1", "hook changed none yqz>rs", "changed"}));
    // An empty hook does nothing.
    view->setItemAddedHook({});
    source->insertAt(0, "n");
    EXPECT_EQ(log.take(), QStringList({"added 0"}));
}

TEST(TruncatedList, Table) {
    auto source = SourceList<QString>::create({"a", "b", "c", "d"});
    auto view = TruncatedList<QString>::create(source, 3);
    SignalLog log(view.data());
    source->insertAt(0, "x");
    source->removeAt(0);
    source->insertAt(4, "y");
    EXPECT_EQ(log.take(), QStringList({"added 0", "removed 3", "removed 0", "added 2"}));
    auto shortSource = SourceList<QString>::create({"a", "b"});
    auto shortView = TruncatedList<QString>::create(shortSource, 3);
    SignalLog shortLog(shortView.data());
    shortSource->insertAt(0, "x");
    EXPECT_EQ(shortLog.take(), QStringList({"added 0"}));
}

TEST(IndexFilteredObservableList, ShowAll) {
    auto source = SourceList<int>::create({0, 1, 2, 3, 4, 5});
    QExplicitlySharedDataPointer<IndexFilteredObservableList<int>> view(new IndexFilteredObservableList<int>(source));
    SignalLog log(view.data());
    view->hide(4);
    view->showAll();
    view->hide(1);
    view->hide(2);
    view->showAll();
    EXPECT_EQ(log.take(), QStringList({"removed 4", "added 4", "removed 1", "removed 1", "changed"}));
}

TEST(UniqueElementsList, KeepsAnItemWhileACopyRemains) {
    auto source = SourceList<QString>::create({"a", "b", "a"});
    auto view = UniqueElementsList<QString>::create(source);
    SignalLog log(view.data());
    source->insertAt(0, "c");
    source->removeAt(1);  // the first "a": another remains
    EXPECT_EQ(log.take(), QStringList({"added 2"}));
    EXPECT_EQ(contents<QString>(view.data()), QStringList({"a", "b", "c"}));
    source->removeAt(2);
    EXPECT_EQ(log.take(), QStringList({"removed 0"}));
}

TEST(ComputedList, OnlyReadCellsAnnounce) {
    auto source = SourceList<int>::create({1, 2, 3});
    auto factor = WritableObservableValue<int>::create(1);
    auto view = ComputedList<int, int>::create(source, [factor](const int& v) { return v * factor.get(); });
    SignalLog log(view.data());
    factor->set(2);
    EXPECT_TRUE(log.take().isEmpty());
    EXPECT_EQ(view->at(2), 6);
    source->insertAt(0, 9);
    factor->set(3);
    EXPECT_EQ(log.take(), QStringList({"added 0", "updated 3"}));
}

TEST(ContainsItem, HintAndNotifications) {
    auto source = SourceList<int>::create({1, 2, 7, 4});
    auto value = ContainsItem<int>::create(source, [](const int& v) { return v == 7; });
    auto* impl = static_cast<ContainsItem<int>*>(value.data());
    int notified = 0;
    ObserverFunctorAdapter observer([&] { ++notified; }, nullptr);
    value->addObserver(&observer);
    EXPECT_TRUE(value.get());
    EXPECT_EQ(impl->hint(), 2);
    source->removeAt(0);  // before the match: the hint follows it
    EXPECT_EQ(impl->hint(), 1);
    source->insertAt(0, 3);
    EXPECT_EQ(impl->hint(), 2);
    source->removeAt(2);  // the match itself
    EXPECT_FALSE(value.get());
    EXPECT_EQ(notified, 1);
    source->append(7);
    source->append(7);
    EXPECT_EQ(notified, 2);  // the second before a read: no more
    EXPECT_TRUE(value.get());
    EXPECT_EQ(value->className(), "BaseListImpl -> ContainsItem");
    auto empty = ContainsItem<int>::create(SourceList<int>::create(), 7);
    EXPECT_FALSE(empty.get());
}

TEST(InvariantTransformed, PassesSignalsOnUnchanged) {
    auto source = SourceList<int>::create({1, 2});
    auto view = transform<int, QString>(source, [](const int& v) { return QString::number(v); });
    SignalLog log(view.data());
    source->updateAt(1, 2);
    source->changeKeptSilently(0, 1);
    EXPECT_EQ(log.take(), QStringList({"updated 1", "changed mapper"}));
    EXPECT_EQ(view->at(1), "2");
    EXPECT_EQ(view->className(), "BaseListImpl -> InvariantTransformedObservableListImpl");
}

TEST(ListHandles, ReadsAreTrackedAndMonitorsFollowLists) {
    auto list = WritableList<int>::create();
    int runs = 0;
    int lastSize = -1;
    QObject parent;
    ObservableMonitor::create(
        [&] {
            ++runs;
            lastSize = List<int>(list).size();
        },
        &parent, {}, true);
    testing::turnLoop();
    list->append(1);
    list->append(2);
    testing::turnLoop();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(lastSize, 2);
}

}  // namespace
}  // namespace iface
