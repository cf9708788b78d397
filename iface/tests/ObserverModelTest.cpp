#include "support.h"

#include "iface/ObserverFunctorAdapter.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace iface {
namespace {

using testing::makeCell;

TEST(ObserverModel, AddedTwiceCalledTwiceAndRemovedEntirely) {
    auto cell = makeCell();
    int calls = 0;
    ObserverFunctorAdapter observer([&] { ++calls; }, nullptr);
    cell->notifyObservers();  // no observer: nothing happens
    cell->addObserver(&observer);
    cell->addObserver(&observer);
    cell->set(1);
    EXPECT_EQ(calls, 2);
    cell->removeObserver(&observer);
    cell->set(2);
    EXPECT_EQ(calls, 2);
}

TEST(ObserverModel, DestroyedObserverIsNotCalled) {
    auto cell = makeCell();
    int calls = 0;
    auto observer = std::make_unique<ObserverFunctorAdapter>([&] { ++calls; }, nullptr);
    cell->addObserver(observer.get());
    observer.reset();
    cell->set(1);
    EXPECT_EQ(calls, 0);
}

TEST(ObserverModel, LastSenderNamesTheNotifyingObject) {
    auto a = makeCell();
    auto b = makeCell();
    ObserverFunctorAdapter observer([] {}, nullptr);
    EXPECT_EQ(observer.lastSender(), nullptr);
    a->addObserver(&observer);
    b->addObserver(&observer);
    b->set(1);
    EXPECT_EQ(observer.lastSender(), b.data());
    a->set(1);
    EXPECT_EQ(observer.lastSender(), a.data());
}

TEST(ObserverModel, ReadsDuringNotificationAreNotTracked) {
    auto changed = makeCell();
    auto readByObserver = makeCell();
    ObserverFunctorAdapter observer([&] { readByObserver->get(); }, nullptr);
    changed->addObserver(&observer);
    auto set = ObservableTracker::track([&] { changed->set(5); });
    EXPECT_TRUE(set->isEmpty());
}

TEST(ObserverModel, HandleOwnsTheObservable) {
    QPointer<QObject> watch;
    {
        auto cell = makeCell();
        watch = cell.data();
        auto copy = cell;
        cell.reset();
        EXPECT_FALSE(watch.isNull());
    }
    EXPECT_TRUE(watch.isNull());
}

TEST(ObserverModel, QtInterfaceCasts) {
    auto cell = makeCell();
    EXPECT_STREQ(cell->metaObject()->className(), "iface::ObservableImpl");
    EXPECT_EQ(qobject_cast<Observable*>(cell.data()), static_cast<Observable*>(cell.data()));
    ObserverFunctorAdapter observer([] {}, nullptr);
    EXPECT_EQ(qobject_cast<Observer*>(&observer), static_cast<Observer*>(&observer));
}

TEST(ObservableTracker, NestedTrackingKeepsSetsApart) {
    auto outer = makeCell();
    auto inner = makeCell();
    QSharedPointer<ReadSet> innerSet;
    auto outerSet = ObservableTracker::track([&] {
        outer->get();
        innerSet = ObservableTracker::track([&] { inner->get(); });
        outer->get();
    });
    ASSERT_EQ(outerSet->size(), 1);
    EXPECT_TRUE(outerSet->contains(ObservableRef(outer.data())));
    ASSERT_EQ(innerSet->size(), 1);
    EXPECT_TRUE(innerSet->contains(ObservableRef(inner.data())));
    // Without a tracker a read is simply not recorded.
    outer->get();
}

TEST(ObservableTracker, ReadSetKeepsObservablesAlive) {
    QPointer<QObject> watch;
    QSharedPointer<ReadSet> set;
    {
        auto cell = makeCell();
        watch = cell.data();
        set = ObservableTracker::track([&] { cell->get(); });
    }
    EXPECT_FALSE(watch.isNull());
    set.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST(ObservableTracker, ThrowingFunctorRestoresState) {
    auto cell = makeCell();
    QSharedPointer<ReadSet> outerSet = ObservableTracker::track([&] {
        EXPECT_THROW(ObservableTracker::track([] { throw 1; }), int);
        cell->get();
    });
    EXPECT_EQ(outerSet->size(), 1);
}

}  // namespace
}  // namespace iface
