// Re-runs a condition, from the realm, until it holds; then deletes itself.
#ifndef IFACE_RUNUNTILTRUE_H
#define IFACE_RUNUNTILTRUE_H

#include "iface/ObservableTracker.h"
#include "iface/ObserverImpl.h"
#include "iface/Realm.h"

#include <boost/function.hpp>

namespace iface {

class RunUntilTrue : public ObserverImpl {
    Q_OBJECT
public:
    // The first run is always posted, never run inside the constructor. The name is not kept.
    RunUntilTrue(boost::function<bool()> condition, QObject* parent, const QString& name = QString());
    ~RunUntilTrue() override;

public slots:
    void handleObservableChanged() override;

private:
    void evaluate();

    boost::function<bool()> m_condition;
    bool* m_deathFlag = nullptr;
    QSharedPointer<ReadSet> m_observed;
    QSharedPointer<Realm> m_realm;
    bool m_pending = false;
};

}  // namespace iface

#endif
