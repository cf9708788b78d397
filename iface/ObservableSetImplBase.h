// Base of every observable set: setChanged(SetDiff), then observableChanged().
#ifndef IFACE_OBSERVABLESETIMPLBASE_H
#define IFACE_OBSERVABLESETIMPLBASE_H

#include "iface/ObservableImpl.h"
#include "iface/SetDiff.h"

namespace iface {

class ObservableSetImplBase : public ObservableImpl {
    Q_OBJECT
public:
    // An empty diff announces nothing.
    void notifySetChanged(const SetDiff& diff);

signals:
    void setChanged(iface::SetDiff diff);
};

}  // namespace iface

#endif
