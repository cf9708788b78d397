// Holder of one lazily made shared object that keeps it alive itself only for reads outside any
// tracked computation (lookup).
#ifndef IFACE_LAZYINSTANCE_H
#define IFACE_LAZYINSTANCE_H

#include "iface/ObservableTracker.h"

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QPointer>

#include <boost/function.hpp>

namespace iface {

// T is a QObject held by explicitly shared handles (an observable); Handle is built from a T* and
// answers data().
template <class T, class Handle = QExplicitlySharedDataPointer<T>>
class LazyInstance {
public:
    using Factory = boost::function<Handle()>;

    LazyInstance() = default;
    explicit LazyInstance(Factory factory) : m_factory(std::move(factory)) {}

    void setFactory(Factory factory) { m_factory = std::move(factory); }

    // The object while some handle keeps it alive, else a new one from the factory (an empty
    // factory raises boost::bad_function_call).
    Handle get() {
        if (T* alive = m_object.data()) return Handle(alive);
        Handle made = m_factory();
        m_object = made.data();
        return made;
    }

    // For a read that takes a value from the object and lets go of it. Outside any tracked
    // computation nothing would hold the object: the holder keeps it from then on, so that it can
    // ask for its content and a later read answers from it. Inside one, the computation holds
    // what it read, as with get().
    Handle lookup() {
        Handle object = get();
        if (!ObservableTracker::tracking()) m_kept = QExplicitlySharedDataPointer<T>(object.data());
        return object;
    }

    // The object while some handle keeps it alive; null otherwise. Makes nothing.
    T* peek() const { return m_object.data(); }

private:
    Factory m_factory;
    QPointer<T> m_object;
    QExplicitlySharedDataPointer<T> m_kept;
};

}  // namespace iface

#endif
