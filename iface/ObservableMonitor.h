// Re-runs a callback, from the realm, whenever an observable it read last time changes.
#ifndef IFACE_OBSERVABLEMONITOR_H
#define IFACE_OBSERVABLEMONITOR_H

#include "iface/ObservableTracker.h"
#include "iface/ObserverImpl.h"
#include "iface/Realm.h"

#include <boost/function.hpp>

namespace iface {

class ObservableMonitor : public ObserverImpl {
    Q_OBJECT
public:
    // The name is accepted and not kept. With evaluateNow the first run is posted at once.
    ObservableMonitor(boost::function<void()> callback, QObject* parent, const QString& name = QString(),
                      bool evaluateNow = true);
    ~ObservableMonitor() override;

    static ObservableMonitor* create(boost::function<void()> callback, QObject* parent, const QString& name,
                                     bool evaluateNow);
    // The form without a parent: the last handle ends the monitor.
    static QSharedPointer<ObservableMonitor> createShared(boost::function<void()> callback, const QString& name,
                                                          bool evaluateNow);

    // Runs the callback now and subscribes to what it read; a run already posted is absorbed.
    void evaluate();
    // Unsubscribes and forgets the last read set; nothing runs again until a run is requested.
    void stop();

public slots:
    // Posts one run with priority unless one is pending.
    void handleObservableChanged() override;

private:
    void runPosted();

    boost::function<void()> m_callback;
    bool* m_deathFlag = nullptr;
    QSharedPointer<ReadSet> m_observed;
    QSharedPointer<Realm> m_realm;
    bool m_pending = false;
};

}  // namespace iface

#endif
