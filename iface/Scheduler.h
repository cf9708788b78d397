// The single-shot timer behind the timestamp scheduler; tests put a manual clock in its place.
#ifndef IFACE_SCHEDULER_H
#define IFACE_SCHEDULER_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <type_traits>

namespace iface {

class Scheduler {
public:
    virtual void start(int delayMs) = 0;
    virtual void stop() = 0;
    virtual long long now() = 0;
    // From now on the timer's running out calls the receiver's slot.
    template <class Receiver, class Owner>
    bool connectTimeout(Receiver* receiver, void (Owner::*slot)()) {
        static_assert(std::is_base_of<Owner, Receiver>::value, "the slot is not the receiver's");
        return pro_connectTimeout(receiver, static_cast<TimeoutSlot>(slot));
    }
    virtual ~Scheduler() = default;

protected:
    using TimeoutSlot = void (QObject::*)();
    virtual bool pro_connectTimeout(QObject* receiver, TimeoutSlot slot) = 0;
};

// A single-shot QTimer and the wall clock.
QSharedPointer<Scheduler> createTimerScheduler();

}  // namespace iface

#endif
