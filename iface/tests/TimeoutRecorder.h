// Test helper: a scheduler that keeps the receiver and slot its timeout is connected to, so that a
// test runs the slot when the timer would run out.
#ifndef IFACE_TESTS_TIMEOUTRECORDER_H
#define IFACE_TESTS_TIMEOUTRECORDER_H

#include "iface/Scheduler.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace iface::testing {

class TimeoutRecorder : public Scheduler {
public:
    // Runs the slot, as the timer running out would; nothing once the receiver is gone.
    void timeout() {
        if (receiver) (receiver.data()->*slot)();
    }

    QPointer<QObject> receiver;
    TimeoutSlot slot = nullptr;

protected:
    bool pro_connectTimeout(QObject* r, TimeoutSlot s) override {
        receiver = r;
        slot = s;
        return true;
    }
};

}  // namespace iface::testing

#endif
