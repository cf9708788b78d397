// QObject-based observable: announces a change with observableChanged(), tracking suspended.
#ifndef IFACE_OBSERVABLEIMPL_H
#define IFACE_OBSERVABLEIMPL_H

#include "iface/Observable.h"

namespace iface {

class ObservableImpl : public QObject, public Observable {
    Q_OBJECT
    Q_INTERFACES(iface::Observable)
public:
    ObservableImpl();
    ~ObservableImpl() override;

    // Connects observableChanged() to the observer's handleObservableChanged(); not de-duplicated.
    void addObserver(QObject* observer) override;
    void removeObserver(QObject* observer) override;

    // Emits observableChanged() with the thread's read tracking suspended.
    void notifyObservers();

signals:
    void observableChanged();
};

}  // namespace iface

#endif
