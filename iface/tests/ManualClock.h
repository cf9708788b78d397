// Test helper: the timestamp scheduler's timer, run by hand; it records each delay asked for.
#ifndef IFACE_TESTS_MANUALCLOCK_H
#define IFACE_TESTS_MANUALCLOCK_H

#include "iface/Scheduler.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

namespace iface::testing {

class ManualClock : public Scheduler {
public:
    void start(int delayMs) override { starts.append(delayMs); }
    void stop() override {}
    long long now() override { return time; }
    bool connectTimeout(QObject* r, const char* s) override {
        receiver = r;
        slot = s;
        return true;
    }
    // The timer runs out, whatever the time.
    void fire() { QMetaObject::invokeMethod(receiver, "timerCompleted"); }
    // The time reaches the moment last asked for, and the timer runs out.
    void runOut() {
        time += starts.last();
        fire();
    }

    long long time = 0;
    QList<int> starts;
    QObject* receiver = nullptr;
    QByteArray slot;
};

}  // namespace iface::testing

#endif
