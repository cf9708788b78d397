// QObject-based observer, owned by its QObject parent; the slot reaches the concrete override.
#ifndef IFACE_OBSERVERIMPL_H
#define IFACE_OBSERVERIMPL_H

#include "iface/Observer.h"

namespace iface {

class ObserverImpl : public QObject, public Observer {
    Q_OBJECT
    Q_INTERFACES(iface::Observer)
public:
    explicit ObserverImpl(QObject* parent) : QObject(parent) {}

public slots:
    void handleObservableChanged() override = 0;
};

}  // namespace iface

#endif
