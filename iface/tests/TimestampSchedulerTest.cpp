#include "ManualClock.h"
#include "support.h"

#include "iface/ObserverFunctorAdapter.h"
#include "iface/TimestampScheduler.h"

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

#include <climits>

namespace iface {
namespace {

using testing::ManualClock;

struct Fixture {
    Fixture() : clock(new ManualClock), scheduler(QSharedPointer<Scheduler>(clock)) {}
    ManualClock* clock;
    TimestampScheduler scheduler;
};

// Formats under a tracker, as a monitor would, and returns the read set that keeps it alive.
QSharedPointer<ReadSet> formatTracked(TimestampScheduler& s, long long t, const TimeRangeFormatter& f) {
    return ObservableTracker::track([&] { s.format(t, f); });
}

class CountingTimeRangeFormatter : public TimeRangeFormatter {
public:
    explicit CountingTimeRangeFormatter(long long validFor) {
        Rule r;
        r.threshold = 10LL * 3600 * 1000;
        r.granularity = validFor;
        r.formatter = [](const long long& t, const long long&) { return QString::number(t); };
        setSameDayRules([](const long long&) { return QString(); }, {r});
    }
};

TEST(TimestampScheduler, ConnectsTheGivenTimer) {
    Fixture f;
    EXPECT_EQ(f.clock->receiver.data(), &f.scheduler);
    EXPECT_TRUE(f.clock->slot == static_cast<void (QObject::*)()>(&TimestampScheduler::timerCompleted));
}

TEST(TimestampScheduler, SameTimestampSharesOneObservableAndDeadline) {
    Fixture f;
    const long long noon = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    f.clock->time = noon;
    CountingTimeRangeFormatter every(1000);
    auto first = formatTracked(f.scheduler, noon - 500, every);
    auto second = formatTracked(f.scheduler, noon - 500, every);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 1);
    EXPECT_EQ(f.clock->starts, QList<int>({500}));
}

TEST(TimestampScheduler, EarlierDeadlineRestartsTheTimerLaterOneDoesNot) {
    Fixture f;
    const long long noon = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    f.clock->time = noon;
    CountingTimeRangeFormatter every(1000);
    auto a = formatTracked(f.scheduler, noon - 200, every);  // valid 800
    auto b = formatTracked(f.scheduler, noon - 100, every);  // valid 900: later, timer left alone
    auto c = formatTracked(f.scheduler, noon - 700, every);  // valid 300: earlier
    EXPECT_EQ(f.clock->starts, QList<int>({800, 300}));
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 3);
}

TEST(TimestampScheduler, ExpiryNotifiesOnlyItsObservableAndRearms) {
    Fixture f;
    const long long noon = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    f.clock->time = noon;
    CountingTimeRangeFormatter every(1000);
    auto a = formatTracked(f.scheduler, noon - 400, every);         // due at noon + 600
    auto b = formatTracked(f.scheduler, noon - 400 + 1000, every);  // same deadline, other stamp
    int notifiedA = 0;
    int notifiedB = 0;
    QObject parent;
    ObserverFunctorAdapter oa([&] { ++notifiedA; }, &parent);
    ObserverFunctorAdapter ob([&] { ++notifiedB; }, &parent);
    for (const auto& o : *a) o->addObserver(&oa);
    for (const auto& o : *b) o->addObserver(&ob);
    f.clock->time = noon + 600;
    f.clock->starts.clear();
    f.clock->fire();
    EXPECT_EQ(notifiedA + notifiedB, 1);
    EXPECT_EQ(f.clock->starts, QList<int>({0}));  // the second one follows on a zero-delay shot
    f.clock->fire();
    EXPECT_EQ(notifiedA, 1);
    EXPECT_EQ(notifiedB, 1);
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 0);
    f.clock->fire();  // nothing pending: nothing happens
}

TEST(TimestampScheduler, TheSoonestTextOfATimestampWakesItEvenWhenALongerOneCameFirst) {
    // A chat row's time of day (valid till midnight) and an update row's "1 minute ago" of the
    // same second: the update row is told once its text is due, not at midnight.
    Fixture f;
    const long long noon = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    f.clock->time = noon;
    CountingTimeRangeFormatter slow(10000);
    CountingTimeRangeFormatter fast(1000);
    CountingTimeRangeFormatter other(5000);
    auto longer = formatTracked(f.scheduler, noon, slow);
    auto unrelated = formatTracked(f.scheduler, noon - 1, other);
    auto shorter = formatTracked(f.scheduler, noon, fast);
    EXPECT_EQ(f.clock->starts, QList<int>({10000, 4999, 1000}));
    int notified = 0;
    QObject parent;
    ObserverFunctorAdapter observer([&] { ++notified; }, &parent);
    for (const auto& o : *shorter) o->addObserver(&observer);
    f.clock->runOut();
    EXPECT_EQ(notified, 1);
    // The one left is the other timestamp's, due in 3999 ms.
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 1);
    EXPECT_EQ(f.clock->starts.last(), 3999);
}

TEST(TimestampScheduler, ReleasedObservableLeavesTheHeap) {
    Fixture f;
    const long long noon = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    f.clock->time = noon;
    CountingTimeRangeFormatter every(1000);
    auto a = formatTracked(f.scheduler, noon, every);
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 1);
    a.reset();
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 0);
    f.clock->fire();
}

TEST(TimestampScheduler, ObservablesMayOutliveTheScheduler) {
    QSharedPointer<ReadSet> set;
    {
        Fixture f;
        f.clock->time = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
        CountingTimeRangeFormatter every(1000);
        set = formatTracked(f.scheduler, f.clock->time, every);
    }
    set.reset();
}

TEST(TimestampScheduler, NeverRefreshingTextSchedulesNothing) {
    Fixture f;
    f.clock->time = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    TimeRangeFormatter f2;
    f2.setSameDayRules([](const long long&) { return QString(); }, {});
    f2.setDayRules([](const long long&) { return QStringLiteral("old"); }, {});
    QString text;
    ObservableTracker::track([&] { text = f.scheduler.format(0, f2); });
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(f.clock->starts.isEmpty());
    EXPECT_EQ(f.scheduler.pendingDeadlines(), 0);
}

TEST(TimestampScheduler, LongValidityIsClampedToTheLongestDelay) {
    Fixture f;
    f.clock->time = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    TimeRangeFormatter weeks;
    TimeRangeFormatter::Rule r;
    r.threshold = 400;  // days: valid until the midnight hundreds of days ahead
    r.formatter = [](const long long&, const long long&) { return QStringLiteral("long ago"); };
    weeks.setDayRules([](const long long&) { return QString(); }, {r});
    weeks.setSameDayRules([](const long long&) { return QString(); }, {});
    const long long yesterday = f.clock->time - 24LL * 3600 * 1000;
    auto set = formatTracked(f.scheduler, yesterday, weeks);
    ASSERT_EQ(f.clock->starts.size(), 1);
    EXPECT_EQ(f.clock->starts[0], INT_MAX);
}

}  // namespace
}  // namespace iface
