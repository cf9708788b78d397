// Per-thread record of the observables that running code reads.
#ifndef IFACE_OBSERVABLETRACKER_H
#define IFACE_OBSERVABLETRACKER_H

#include "iface/Observable.h"

#include <QtCore/QSet>
#include <QtCore/QSharedPointer>

#include <functional>

namespace iface {

// Handles of the observables read, unique by identity; holding them keeps them alive.
using ReadSet = QSet<ObservableRef>;

namespace ObservableTracker {

// Adds the observable to the thread's current read set, if one is installed.
void noteRead(Observable* observable);

// True while a read set is installed: reads are tracked by a computation that holds them.
bool tracking();

// Runs the functor with a fresh read set installed and returns that set; evaluations nest.
QSharedPointer<ReadSet> track(const std::function<void()>& functor);

// Runs the functor with tracking suspended (change notifications are emitted this way).
void runUntracked(const std::function<void()>& functor);

}  // namespace ObservableTracker

}  // namespace iface

#endif
