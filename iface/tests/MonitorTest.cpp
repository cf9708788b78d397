#include "support.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace iface {
namespace {

using testing::makeCell;
using testing::turnLoop;

TEST(ObservableMonitor, BurstOfChangesGivesOneEvaluation) {
    auto a = makeCell();
    auto b = makeCell();
    int runs = 0;
    int seen = 0;
    QObject parent;
    ObservableMonitor::create(
        [&] {
            ++runs;
            seen = a->get() + b->get();
        },
        &parent, QString(), true);
    EXPECT_EQ(runs, 0);  // posted, not run inside the constructor
    turnLoop();
    EXPECT_EQ(runs, 1);
    for (int i = 1; i <= 10; ++i) (i % 2 ? a : b)->set(i);
    EXPECT_EQ(runs, 1);
    turnLoop();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen, 9 + 10);
    turnLoop();
    EXPECT_EQ(runs, 2);
}

TEST(ObservableMonitor, SubscribesOnlyToWhatTheLastRunRead) {
    auto which = makeCell(0);
    auto a = makeCell();
    auto b = makeCell();
    int runs = 0;
    QObject parent;
    ObservableMonitor::create(
        [&] {
            ++runs;
            which->get() ? b->get() : a->get();
        },
        &parent, {}, true);
    turnLoop();
    which->set(1);
    turnLoop();
    EXPECT_EQ(runs, 2);
    a->set(5);  // no longer read
    turnLoop();
    EXPECT_EQ(runs, 2);
    b->set(5);
    turnLoop();
    EXPECT_EQ(runs, 3);
}

TEST(ObservableMonitor, OwnWriteDoesNotReevaluate) {
    auto cell = makeCell();
    int runs = 0;
    QObject parent;
    ObservableMonitor::create(
        [&] {
            ++runs;
            cell->set(cell->get() + 1);
        },
        &parent, {}, true);
    turnLoop();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cell->get(), 1);
}

TEST(ObservableMonitor, ReadingNothingIsNeverEvaluatedAgain) {
    int runs = 0;
    QObject parent;
    auto* monitor = ObservableMonitor::create([&] { ++runs; }, &parent, {}, true);
    turnLoop();
    turnLoop();
    EXPECT_EQ(runs, 1);
    monitor->evaluate();  // a direct run is immediate
    EXPECT_EQ(runs, 2);
}

TEST(ObservableMonitor, IdleUntilAskedWhenNotEvaluatedAtCreation) {
    auto cell = makeCell();
    int runs = 0;
    QObject parent;
    auto* monitor = ObservableMonitor::create(
        [&] {
            ++runs;
            cell->get();
        },
        &parent, {}, false);
    turnLoop();
    cell->set(1);
    turnLoop();
    EXPECT_EQ(runs, 0);
    monitor->handleObservableChanged();
    turnLoop();
    EXPECT_EQ(runs, 1);
}

TEST(ObservableMonitor, DeletingItselfInsideTheCallbackIsSafe) {
    auto cell = makeCell();
    int runs = 0;
    QPointer<ObservableMonitor> watch;
    watch = ObservableMonitor::create(
        [&] {
            ++runs;
            cell->get();
            delete watch.data();
        },
        nullptr, {}, true);
    turnLoop();
    EXPECT_TRUE(watch.isNull());
    cell->set(1);
    turnLoop();
    EXPECT_EQ(runs, 1);
}

TEST(ObservableMonitor, DestroyedWhilePendingDoesNotRun) {
    auto cell = makeCell();
    int runs = 0;
    auto parent = std::make_unique<QObject>();
    ObservableMonitor::create(
        [&] {
            ++runs;
            cell->get();
        },
        parent.get(), {}, true);
    parent.reset();
    turnLoop();
    EXPECT_EQ(runs, 0);
}

TEST(ObservableMonitor, StopForgetsSubscriptionsAndAbsorbsAPostedRun) {
    auto cell = makeCell();
    int runs = 0;
    QObject parent;
    auto* monitor = ObservableMonitor::create(
        [&] {
            ++runs;
            cell->get();
        },
        &parent, {}, true);
    turnLoop();
    cell->set(1);
    monitor->stop();
    turnLoop();
    cell->set(2);
    turnLoop();
    EXPECT_EQ(runs, 1);
    monitor->handleObservableChanged();
    turnLoop();
    EXPECT_EQ(runs, 2);
}

TEST(ObservableMonitor, SharedFormEndsWithItsLastHandle) {
    auto cell = makeCell();
    int runs = 0;
    auto monitor = ObservableMonitor::createShared(
        [&] {
            ++runs;
            cell->get();
        },
        {}, true);
    turnLoop();
    EXPECT_EQ(runs, 1);
    monitor.reset();
    cell->set(1);
    turnLoop();
    EXPECT_EQ(runs, 1);
}

TEST(RunUntilTrue, TrueAtOnceRunsOnceFromTheLoopAndDeletesItself) {
    int runs = 0;
    QObject parent;
    QPointer<RunUntilTrue> watch = new RunUntilTrue([&] { return ++runs > 0; }, &parent);
    EXPECT_EQ(runs, 0);
    turnLoop();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(watch.isNull());
}

TEST(RunUntilTrue, TwoSetsBeforeTheLoopGiveOneMoreRun) {
    auto cell = makeCell();
    int runs = 0;
    QObject parent;
    QPointer<RunUntilTrue> watch = new RunUntilTrue(
        [&] {
            ++runs;
            return cell->get() == 3;
        },
        &parent, QString());
    turnLoop();
    cell->set(1);
    cell->set(2);
    turnLoop();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(watch.isNull());
    cell->set(3);
    turnLoop();
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(watch.isNull());
    cell->set(4);
    turnLoop();
    EXPECT_EQ(runs, 3);
}

TEST(RunUntilTrue, ConditionDeletingItsObserverStops) {
    auto cell = makeCell();
    int runs = 0;
    QPointer<RunUntilTrue> watch;
    watch = new RunUntilTrue(
        [&] {
            ++runs;
            cell->get();
            delete watch.data();
            return false;
        },
        nullptr);
    turnLoop();
    EXPECT_TRUE(watch.isNull());
    cell->set(1);
    turnLoop();
    EXPECT_EQ(runs, 1);
}

TEST(RunUntilTrue, DestroyedParentDropsThePostedRun) {
    int runs = 0;
    auto parent = std::make_unique<QObject>();
    new RunUntilTrue(
        [&] {
            ++runs;
            return true;
        },
        parent.get());
    parent.reset();
    turnLoop();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace iface
