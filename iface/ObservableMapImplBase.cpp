#include "iface/ObservableMapImplBase.h"

#include "iface/ObservableTracker.h"

namespace iface {

void ObservableMapImplBase::notifyMapChanged(const MapChange& change) {
    const QExplicitlySharedDataPointer<Observable> keepAlive(this);
    ObservableTracker::runUntracked([&] {
        emit mapChanged(change);
        emit observableChanged();
    });
}

}  // namespace iface
