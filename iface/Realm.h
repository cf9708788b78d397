// Where deferred work of a thread runs: priority functors before each ordinary one.
#ifndef IFACE_REALM_H
#define IFACE_REALM_H

#include "iface/QueuedFunctor.h"

#include <QtCore/QSharedPointer>

namespace iface {

class Realm {
public:
    virtual void post(const QueuedFunctor& functor) = 0;
    virtual void postPriority(const QueuedFunctor& functor) = 0;
    virtual ~Realm() = default;

    // The calling thread's default realm; setDefault returns the one it replaces.
    static QSharedPointer<Realm> setDefault(QSharedPointer<Realm> realm);
    static QSharedPointer<Realm> getDefault();
};

}  // namespace iface

Q_DECLARE_INTERFACE(iface::Realm, "Realm")

#endif
