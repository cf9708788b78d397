// Handle of an observable value: shares the object and records every read.
#ifndef IFACE_OBSERVABLEVALUE_H
#define IFACE_OBSERVABLEVALUE_H

#include "iface/ObservableTracker.h"
#include "iface/ObservableValueImpl.h"

#include <boost/functional/hash.hpp>

#include <cstddef>

namespace iface {

template <class T, class Impl = ObservableValueImpl<T>>
class ObservableValue {
public:
    // A default handle holds a new value of T's default.
    ObservableValue() : m_impl(new Impl) {}
    explicit ObservableValue(Impl* impl) : m_impl(impl) {}
    template <class Other>
    ObservableValue(const ObservableValue<T, Other>& other) : m_impl(other.data()) {}

    T get() const {
        ObservableTracker::noteRead(m_impl.data());
        return m_impl->get();
    }

    Impl* data() const { return m_impl.data(); }
    Impl* operator->() const { return m_impl.data(); }
    Impl& operator*() const { return *m_impl; }
    bool operator==(const ObservableValue& other) const { return m_impl == other.m_impl; }
    bool operator!=(const ObservableValue& other) const { return m_impl != other.m_impl; }

private:
    QExplicitlySharedDataPointer<Impl> m_impl;
};

// Handles hash by identity, as they compare.
template <class T, class Impl>
std::size_t hash_value(const ObservableValue<T, Impl>& value) {
    return boost::hash<const void*>()(value.data());
}

}  // namespace iface

#endif
