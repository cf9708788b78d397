#include "iface/ObservableSetImplBase.h"

#include "iface/ObservableTracker.h"

namespace iface {

void ObservableSetImplBase::notifySetChanged(const SetDiff& diff) {
    if (diff.isEmpty()) return;
    const QExplicitlySharedDataPointer<Observable> keepAlive(this);
    ObservableTracker::runUntracked([&] { emit setChanged(diff); });
    notifyObservers();
}

}  // namespace iface
