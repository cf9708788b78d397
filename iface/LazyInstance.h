// Holder of one lazily made shared object that never keeps the object alive itself.
#ifndef IFACE_LAZYINSTANCE_H
#define IFACE_LAZYINSTANCE_H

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

    // The object while some handle keeps it alive; null otherwise. Makes nothing.
    T* peek() const { return m_object.data(); }

private:
    Factory m_factory;
    QPointer<T> m_object;
};

}  // namespace iface

#endif
