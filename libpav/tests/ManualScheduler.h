// A single-shot timer that fires only when a test says so, for code that takes an iface::Scheduler.
#ifndef LIBPAV_TESTS_MANUALSCHEDULER_H
#define LIBPAV_TESTS_MANUALSCHEDULER_H

#include "iface/Scheduler.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <cstring>
#include <functional>

namespace pavtest {

class ManualScheduler : public iface::Scheduler {
public:
    void start(int delayMs) override {
        delay = delayMs;
        running = true;
    }
    void stop() override { running = false; }
    long long now() override { return nowMs; }
    bool connectTimeout(QObject* r, const char* s) override {
        receiver = r;
        // A SLOT() text: a code digit, then the signature; the slot takes no arguments.
        slot = QByteArray(s + 1).left(int(std::strlen(s + 1)) - 2);
        return true;
    }
    // Moves the clock on by the delay and runs the slot, as the timer running out would.
    void fire() {
        if (!running) return;
        running = false;
        nowMs += delay;
        if (receiver) QMetaObject::invokeMethod(receiver.data(), slot.constData());
    }

    int delay = -1;
    bool running = false;
    long long nowMs = 0;
    QPointer<QObject> receiver;
    QByteArray slot;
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
