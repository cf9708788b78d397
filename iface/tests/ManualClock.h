// Test helper: the timestamp scheduler's timer, run by hand; it records each delay asked for.
#ifndef IFACE_TESTS_MANUALCLOCK_H
#define IFACE_TESTS_MANUALCLOCK_H

#include "TimeoutRecorder.h"

#include <QtCore/QList>
#include <QtCore/QObject>

namespace iface::testing {

class ManualClock : public TimeoutRecorder {
public:
    void start(int delayMs) override { starts.append(delayMs); }
    void stop() override {}
    long long now() override { return time; }
    // The timer runs out, whatever the time.
    void fire() { timeout(); }
    // The time reaches the moment last asked for, and the timer runs out.
    void runOut() {
        time += starts.last();
        fire();
    }

    long long time = 0;
    QList<int> starts;
};

}  // namespace iface::testing

#endif
