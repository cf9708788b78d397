#include "platform/slog/SlogCapture.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/detail/Loop.h"
#include "runtime/io/exceptions.h"
#include "runtime/io/readableBesides.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace orv::io;
namespace pt = boost::posix_time;

boost::shared_ptr<TimerTask> task(std::function<void()> f, std::string const& name, pt::time_duration interval,
                                  bool periodic, TimePoint start, bool coalesce = false) {
    return boost::shared_ptr<TimerTask>(new TimerTask(f, name, interval, periodic, coalesce, start));
}

TEST(AsyncLoopTest, EqualDeadlinesRunInIdOrder) {
    AsyncLoop loop;
    std::string order;
    TimePoint start = TimePoint::now();
    auto a = task([&] { order += "a"; }, "a", pt::milliseconds(1), false, start);
    auto b = task([&] { order += "b"; }, "b", pt::milliseconds(1), false, start);
    auto c = task([&] { order += "c"; }, "c", pt::milliseconds(0), false, start);
    loop.schedule(b);
    loop.schedule(a);
    loop.schedule(c);
    loop.scheduleOnce([&] { loop.stop(); }, "end", pt::milliseconds(20));
    EXPECT_EQ(loop.run(pt::milliseconds(-1)), 0);
    EXPECT_EQ(order, "cab");
}

TEST(AsyncLoopTest, CancelledTaskNeverRunsAndPeriodicRearms) {
    AsyncLoop loop;
    int periodic = 0, cancelled = 0;
    auto t = task([&] { ++cancelled; }, "cancelled", pt::milliseconds(1), false, TimePoint::now());
    loop.schedule(t);
    t->m_cancelled = true;
    loop.schedulePeriodic(
        [&] {
            if (++periodic == 3) loop.stop();
        },
        "tick", pt::milliseconds(2), false);
    EXPECT_EQ(loop.run(pt::milliseconds(-1)), 0);
    EXPECT_EQ(periodic, 3);
    EXPECT_EQ(cancelled, 0);
}

TEST(AsyncLoopTest, TaskCancellingItselfIsNotRequeued) {
    AsyncLoop loop;
    int runs = 0;
    boost::shared_ptr<TimerTask> t;
    t = task(
        [&] {
            ++runs;
            t->m_cancelled = true;
        },
        "self", pt::milliseconds(1), true, TimePoint::now());
    loop.schedule(t);
    loop.run(pt::milliseconds(30));
    EXPECT_EQ(runs, 1);
}

TEST(AsyncLoopTest, CoalesceAdoptsDeadlineOfQueuedTaskWithSameInterval) {
    AsyncLoop loop;
    TimePoint early(100, 0);
    auto first = task([] {}, "first", pt::milliseconds(500), true, early);
    loop.schedule(first);
    auto other = task([] {}, "other", pt::milliseconds(700), true, early);
    loop.schedule(other);
    auto second = task([] {}, "second", pt::milliseconds(500), true, TimePoint(200, 0), true);
    loop.schedule(second);
    EXPECT_EQ(second->m_deadline, TimePoint(100, 500000000));
    auto oneShot = task([] {}, "one", pt::milliseconds(500), false, TimePoint(300, 0), true);
    EXPECT_FALSE(oneShot->m_coalesce);
}

TEST(AsyncLoopTest, LatePeriodicTaskIsRebasedOnTurnTime) {
    AsyncLoop loop;
    zel::slog::SlogCapture capture;
    int runs = 0;
    TimePoint past = TimePoint::now();
    past = TimePoint(past.seconds() - 10, past.nanoseconds());
    // The interval outlasts the turn even on a loaded machine: one run, not a catch-up burst.
    loop.schedule(task([&] { ++runs; }, "late", pt::seconds(5), true, past));
    loop.run(pt::milliseconds(50));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(capture.contains("has already passed. Re-scheduling to run in 5000 ms"));
}

TEST(AsyncLoopTest, ADeadlineLaterInTheCurrentMillisecondIsSleptToNotSpunTo) {
    AsyncLoop loop;
    int runs = 0;
    // Each task is due at the last nanosecond of the millisecond in which it was scheduled.
    std::function<void()> next = [&] {
        if (++runs > 50) return loop.stop();
        TimePoint now = TimePoint::now();
        TimePoint due(now.seconds(), now.nanoseconds() / 1000000 * 1000000 + 999999);
        loop.schedule(task(next, "due", pt::milliseconds(0), false, due));
    };
    loop.scheduleOnce(next, "first", pt::milliseconds(0));
    std::uint64_t before = loop.loop().turns();
    EXPECT_EQ(loop.run(pt::seconds(60)), 0);
    EXPECT_EQ(runs, 51);
    // One poll() per task, and one more when it came back early or a task ran late.
    EXPECT_LE(loop.loop().turns() - before, 3u * 51);
}

TEST(AsyncLoopTest, ZeroDelayTaskFromHandlerRunsAfterIt) {
    AsyncLoop loop;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string order;
    loop.monitor(fds[0], Event::Read, [&](Event::type) {
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        loop.scheduleOnce(
            [&] {
                order += "task";
                loop.stop();
            },
            "next", pt::milliseconds(0));
        order += "handler,";
    });
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_EQ(loop.run(pt::seconds(5)), 0);
    EXPECT_EQ(order, "handler,task");
    close(fds[0]);
    close(fds[1]);
}

TEST(AsyncLoopTest, UnmonitorDuringDispatchSkipsNothingAndRepeatsNothing) {
    // Every descriptor is readable; the handler of one removes itself and another one.
    for (int victim = 0; victim < 4; ++victim) {
        AsyncLoop loop;
        int pipes[4][2];
        std::map<int, int> calls;
        for (auto& p : pipes) {
            ASSERT_EQ(pipe(p), 0);
            ASSERT_EQ(write(p[1], "x", 1), 1);
        }
        for (int i = 0; i < 4; ++i) {
            loop.monitor(pipes[i][0], Event::Read, [&, i](Event::type) {
                ++calls[i];
                if (i == 1) {
                    loop.unmonitor(pipes[1][0]);
                    if (victim != 1) loop.unmonitor(pipes[victim][0]);
                }
            });
        }
        loop.scheduleOnce([&] { loop.stop(); }, "stop", pt::milliseconds(0));
        loop.run(pt::milliseconds(-1));
        EXPECT_EQ(calls[1], 1);
        for (int i = 0; i < 4; ++i) EXPECT_LE(calls[i], 1) << "victim " << victim << " fd " << i;
        // Descriptors that were not removed were dispatched exactly once.
        for (int i = 0; i < 4; ++i)
            if (i != victim && i != 1) {
                EXPECT_EQ(calls[i], 1) << "victim " << victim << " fd " << i;
            }
        for (auto& p : pipes) {
            close(p[0]);
            close(p[1]);
        }
    }
}

TEST(AsyncLoopTest, MonitoredEventsAndReplacement) {
    AsyncLoop loop;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(loop.monitoredEvents(fds[0]));
    loop.monitor(fds[0], Event::Read, [](Event::type) {});
    loop.monitor(fds[0], Event::Read | Event::Write, [](Event::type) {});
    EXPECT_EQ(*loop.monitoredEvents(fds[0]), Event::Read | Event::Write);
    loop.unmonitor(fds[0]);
    EXPECT_FALSE(loop.monitoredEvents(fds[0]));
    close(fds[0]);
    close(fds[1]);
}

// A handler that could read on asks whether another descriptor is waiting for its turn: data on
// a descriptor watched for reading counts; its own, and descriptors watched only for writing, do not.
TEST(AsyncLoopTest, ReadableBesidesSeesOnlyOtherReadersWithData) {
    AsyncLoop loop;
    int own[2], other[2], writer[2];
    for (int* p : {own, other, writer}) ASSERT_EQ(pipe(p), 0);
    loop.monitor(own[0], Event::Read, [](Event::type) {});
    loop.monitor(other[0], Event::Read, [](Event::type) {});
    loop.monitor(writer[1], Event::Write, [](Event::type) {});
    EXPECT_FALSE(orv::io::readableBesides(loop, own[0]));
    ASSERT_EQ(write(own[1], "x", 1), 1);
    EXPECT_FALSE(orv::io::readableBesides(loop, own[0]));
    ASSERT_EQ(write(other[1], "x", 1), 1);
    EXPECT_TRUE(orv::io::readableBesides(loop, own[0]));
    EXPECT_TRUE(orv::io::readableBesides(loop, other[0]));
    loop.unmonitor(other[0]);
    EXPECT_FALSE(orv::io::readableBesides(loop, own[0]));
    for (int* p : {own, other, writer}) {
        close(p[0]);
        close(p[1]);
    }
}

TEST(AsyncLoopTest, SignalsRunOnTheLoopAndDispositionIsRestored) {
    zel::slog::SlogCapture capture;
    {
        AsyncLoop loop;
        EXPECT_FALSE(loop.addSignalHandler(0, [](int) {}));
        EXPECT_FALSE(loop.addSignalHandler(65, [](int) {}));
        EXPECT_TRUE(capture.contains("Unable to add handler for unexpected signal=0"));
        int got = 0;
        ASSERT_TRUE(loop.addSignalHandler(SIGUSR2, [&](int) { got = -1; }));
        ASSERT_TRUE(loop.addSignalHandler(SIGUSR2, [&](int s) {
            got = s;
            loop.stop();
        }));
        loop.scheduleOnce([] { kill(getpid(), SIGUSR2); }, "raise", pt::milliseconds(0));
        EXPECT_EQ(loop.run(pt::seconds(5)), 0);
        EXPECT_EQ(got, SIGUSR2);
    }
    struct sigaction current {};
    sigaction(SIGUSR2, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(AsyncLoopTest, SignalDuringDispatchWakesThePollAtOnce) {
    AsyncLoop loop;
    bool handled = false;
    loop.addSignalHandler(SIGUSR2, [&](int) {
        handled = true;
        loop.stop();
    });
    // Raised from a timer, after this turn's signal dispatch: no deadline is left, so only the
    // wake-up can end the next poll().
    loop.scheduleOnce([] { kill(getpid(), SIGUSR2); }, "raise", pt::milliseconds(0));
    TimePoint before = TimePoint::now();
    loop.run(pt::milliseconds(-1));
    EXPECT_TRUE(handled);
    EXPECT_LT(orv::io::millisecondsUntil(TimePoint::now(), before), 1000);
}

TEST(AsyncLoopTest, SecondLoopIsRefused) {
    AsyncLoop loop;
    try {
        AsyncLoop second;
        FAIL();
    } catch (orv::io::init_error const& e) {
        EXPECT_STREQ(e.what(), "orv::io::init_error: Violated singleton constraint");
    }
}

TEST(AsyncLoopTest, ThrowingTaskEndsRunWith127AndResetsTheLoop) {
    zel::slog::SlogCapture capture;
    AsyncLoop loop;
    bool later = false;
    loop.scheduleOnce([] { throw std::runtime_error("boom"); }, "bad", pt::milliseconds(0));
    loop.scheduleOnce([&] { later = true; }, "later", pt::milliseconds(50));
    EXPECT_EQ(loop.run(pt::milliseconds(-1)), 127);
    EXPECT_TRUE(capture.contains("orv::io::detail::Loop: Uncaught exception; stopping loop: boom"));
    EXPECT_EQ(loop.run(pt::milliseconds(100)), 0);
    EXPECT_FALSE(later);
}

// A failure the hook lives with ends nothing: a one-shot task runs again after the delay until it
// is done, a periodic one keeps its turns, a descriptor's handler is called again on its next event;
// any other failure ends run() as without the hook.
TEST(AsyncLoopTest, AFailureTheHookLivesWithIsRetriedAndTheLoopGoesOn) {
    AsyncLoop loop;
    std::vector<std::string> failed;
    loop.loop().setFailureHandler(
        [&](std::string const& what) {
            try {
                throw;
            } catch (std::runtime_error const& e) {
                failed.push_back(what + ": " + e.what());
                return std::string(e.what()) == "store";
            }
        },
        pt::milliseconds(20));
    int once = 0, ticks = 0, reads = 0;
    std::chrono::steady_clock::time_point started, done;
    loop.scheduleOnce(
        [&] {
            if (++once < 3) throw std::runtime_error("store");
            done = std::chrono::steady_clock::now();
        },
        "once", pt::milliseconds(0));
    loop.schedulePeriodic(
        [&] {
            if (++ticks < 3) throw std::runtime_error("store");
        },
        "tick", pt::milliseconds(5), false);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    loop.monitor(fds[0], Event::Read, [&](Event::type) {
        char byte;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
        if (++reads == 1) throw std::runtime_error("store");
    });
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    loop.scheduleOnce([&] { loop.stop(); }, "end", pt::milliseconds(150));
    // A retry is due its delay after the turn that failed, which began no sooner than this.
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(loop.run(pt::milliseconds(-1)), 0);
    EXPECT_EQ(once, 3);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(done - started).count(), 40)
        << "retried after the delay, not spun";
    EXPECT_GE(ticks, 5) << "the periodic task keeps its turns";
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(failed.size(), 5u);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), "once: store"), 2) << "each failure told with its task";

    loop.scheduleOnce([] { throw std::runtime_error("bug"); }, "bad", pt::milliseconds(0));
    EXPECT_EQ(loop.run(pt::milliseconds(-1)), 127) << "a failure the hook refuses ends the loop";
    loop.unmonitor(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

TEST(AsyncLoopTest, EventsPrintByName) {
    struct Case {
        Event::type events;
        char const* text;
    } cases[] = {{Event::None, "None"},
                 {Event::Read | Event::Error, "Read|Error"},
                 {Event::type(1 | 16), "Read|0x10"},
                 {Event::type(32), "0x20"}};
    for (auto const& c : cases) {
        std::ostringstream out;
        out << c.events;
        EXPECT_EQ(out.str(), c.text);
    }
}

#ifndef NDEBUG
// The read buffer and the loop's tables are the loop thread's; another thread touching them stops
// a debug build at once instead of corrupting a read.
TEST(AsyncLoopDeathTest, LoopOnlyCodeOffTheLoopThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AsyncLoop loop;
    requireLoopThread("here");
    loop.scheduleOnce([] {}, "on the loop thread", pt::milliseconds(0));
    EXPECT_DEATH(std::thread([] { requireLoopThread("the read"); }).join(),
                 "orv::io: the read called off the loop thread");
    EXPECT_DEATH(std::thread([&] { loop.scheduleOnce([] {}, "x", pt::milliseconds(0)); }).join(),
                 "orv::io: schedule called off the loop thread");
    // The thread that runs the loop becomes its thread.
    bool ran = false;
    loop.scheduleOnce(
        [&] {
            requireLoopThread("inside");
            ran = true;
            loop.stop();
        },
        "inside", pt::milliseconds(0));
    std::thread([&] { EXPECT_EQ(loop.run(pt::milliseconds(-1)), 0); }).join();
    EXPECT_TRUE(ran);
}

TEST(AsyncLoopTest, WithoutALoopAnyThreadPasses) {
    std::thread([] { requireLoopThread("no loop"); }).join();
}
#endif

}  // namespace
