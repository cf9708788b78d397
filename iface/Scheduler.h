// The single-shot timer behind the timestamp scheduler; tests put a manual clock in its place.
#ifndef IFACE_SCHEDULER_H
#define IFACE_SCHEDULER_H

#include <QtCore/QSharedPointer>

class QObject;

namespace iface {

class Scheduler {
public:
    virtual void start(int delayMs) = 0;
    virtual void stop() = 0;
    virtual long long now() = 0;
    virtual bool connectTimeout(QObject* receiver, const char* slot) = 0;
    virtual ~Scheduler() = default;
};

// A single-shot QTimer and the wall clock.
QSharedPointer<Scheduler> createTimerScheduler();

}  // namespace iface

#endif
