// Subscribing an observer to, and from, every observable of a read set.
#ifndef IFACE_DETAIL_SUBSCRIPTIONS_H
#define IFACE_DETAIL_SUBSCRIPTIONS_H

#include "iface/ObservableTracker.h"
#include "iface/QueuedFunctor.h"
#include "iface/Realm.h"

namespace iface::detail {

inline void subscribe(const QSharedPointer<ReadSet>& set, QObject* observer) {
    if (set)
        for (const ObservableRef& o : *set) o->addObserver(observer);
}

inline void unsubscribe(const QSharedPointer<ReadSet>& set, QObject* observer) {
    if (set)
        for (const ObservableRef& o : *set) o->removeObserver(observer);
}

// Posts with priority; a thread without a realm would have nowhere to run it (logged by getDefault).
inline bool postPriority(const QSharedPointer<Realm>& realm, QObject* context, boost::function<void()> functor) {
    if (!realm) return false;
    realm->postPriority(QueuedFunctor{QPointer<QObject>(context), std::move(functor)});
    return true;
}

}  // namespace iface::detail

#endif
