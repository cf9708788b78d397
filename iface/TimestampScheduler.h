// Formats timestamps and arms one timer for the moment the earliest of the texts expires.
#ifndef IFACE_TIMESTAMPSCHEDULER_H
#define IFACE_TIMESTAMPSCHEDULER_H

#include "iface/IndexedHeap.h"
#include "iface/Scheduler.h"
#include "iface/TimeObservable.h"
#include "iface/TimeRangeFormatter.h"
#include "iface/WeakReferenceCache.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace iface {

class TimestampScheduler : public QObject {
    Q_OBJECT
public:
    // Without a scheduler a Qt timer is made at the first format.
    explicit TimestampScheduler(QSharedPointer<Scheduler> timer = QSharedPointer<Scheduler>());
    ~TimestampScheduler() override;

    // Call inside a tracked evaluation: the text's expiry makes the evaluation run again.
    QString format(long long timestamp, const TimeRangeFormatter& formatter);

    int pendingDeadlines() const { return m_deadlines.size(); }

public slots:
    void timerCompleted();

private:
    friend class TimeObservable;
    void forget(int heapId);

    IndexedHeap m_deadlines;
    QList<TimeObservable*> m_observables;
    WeakReferenceCache<long long, TimeObservable> m_cache;
    QSharedPointer<Scheduler> m_timer;
};

}  // namespace iface

#endif
