// Hands every change of the map it listens to to one functor, synchronously.
#ifndef IFACE_OBSERVABLEMAPIMPLFUNCTORADAPTER_H
#define IFACE_OBSERVABLEMAPIMPLFUNCTORADAPTER_H

#include "iface/ObservableMapImplBase.h"

#include <boost/function.hpp>

namespace iface {

class ObservableMapImplFunctorAdapter : public QObject {
    Q_OBJECT
public:
    explicit ObservableMapImplFunctorAdapter(boost::function<void(const MapChange&)> callback,
                                             QObject* parent = nullptr);

    void startListening(ObservableMapImplBase* map);
    // A null map stops the program ("mapModel != NULL").
    void stopListening(ObservableMapImplBase* map);

public slots:
    void mapChanged(iface::MapChange event);

private:
    boost::function<void(const MapChange&)> m_callback;
};

}  // namespace iface

#endif
