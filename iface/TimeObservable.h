// The passage of time for one timestamp: notifies when its formatted text stops being valid.
#ifndef IFACE_TIMEOBSERVABLE_H
#define IFACE_TIMEOBSERVABLE_H

#include "iface/ObservableImpl.h"

namespace iface {

class TimestampScheduler;

class TimeObservable : public ObservableImpl {
public:
    TimeObservable(TimestampScheduler* scheduler, long long timestamp)
        : m_scheduler(scheduler), m_timestamp(timestamp) {}
    // Takes a pending deadline out of the scheduler.
    ~TimeObservable() override;

    long long timestamp() const { return m_timestamp; }

private:
    friend class TimestampScheduler;

    TimestampScheduler* m_scheduler;
    int m_heapId = -1;
    long long m_timestamp;
};

}  // namespace iface

#endif
