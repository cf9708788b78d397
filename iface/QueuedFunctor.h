// The unit of work of a realm: a functor that runs only while its context object exists.
#ifndef IFACE_QUEUEDFUNCTOR_H
#define IFACE_QUEUEDFUNCTOR_H

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <boost/function.hpp>

namespace iface {

struct QueuedFunctor {
    QPointer<QObject> context;
    boost::function<void()> functor;
};

}  // namespace iface

#endif
