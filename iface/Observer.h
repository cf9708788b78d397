// What every observer is: something told that an observable it watches changed.
#ifndef IFACE_OBSERVER_H
#define IFACE_OBSERVER_H

#include <QtCore/QObject>

namespace iface {

class Observer {
public:
    virtual ~Observer() = default;
    virtual void handleObservableChanged() = 0;
};

}  // namespace iface

Q_DECLARE_INTERFACE(iface::Observer, "Observer")

#endif
