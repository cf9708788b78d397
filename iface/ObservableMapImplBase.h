// Base of every observable map: mapChanged(MapChange), then observableChanged().
#ifndef IFACE_OBSERVABLEMAPIMPLBASE_H
#define IFACE_OBSERVABLEMAPIMPLBASE_H

#include "iface/MapChange.h"
#include "iface/ObservableImpl.h"

namespace iface {

class ObservableMapImplBase : public ObservableImpl {
    Q_OBJECT
public:
    // The one way a map reports a change; receivers run with tracking suspended, the map alive.
    void notifyMapChanged(const MapChange& change);

signals:
    void mapChanged(iface::MapChange change);
};

}  // namespace iface

#endif
