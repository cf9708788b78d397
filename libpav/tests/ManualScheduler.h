// A single-shot timer that fires only when a test says so, for code that takes an iface::Scheduler.
#ifndef LIBPAV_TESTS_MANUALSCHEDULER_H
#define LIBPAV_TESTS_MANUALSCHEDULER_H

#include "iface/tests/TimeoutRecorder.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <functional>

namespace pavtest {

class ManualScheduler : public iface::testing::TimeoutRecorder {
public:
    void start(int delayMs) override {
        delay = delayMs;
        running = true;
    }
    void stop() override { running = false; }
    long long now() override { return nowMs; }
    // Moves the clock on by the delay and runs the slot, as the timer running out would.
    void fire() {
        if (!running) return;
        running = false;
        nowMs += delay;
        timeout();
    }

    int delay = -1;
    bool running = false;
    long long nowMs = 0;
};

// Hands out manual schedulers and keeps them for the test, in the order made.
struct ManualSchedulers {
    std::function<QSharedPointer<iface::Scheduler>()> factory() {
        return [this] {
            QSharedPointer<ManualScheduler> made(new ManualScheduler);
            made_ << made;
            return made.staticCast<iface::Scheduler>();
        };
    }
    QList<QSharedPointer<ManualScheduler>> made_;
};

}  // namespace pavtest

#endif
