// Typed list base; used on its own it is the constant empty list.
#ifndef IFACE_OBSERVABLELISTIMPL_H
#define IFACE_OBSERVABLELISTIMPL_H

#include "iface/ObservableListBase.h"
#include "iface/ObservableTracker.h"

namespace iface {

template <class T, class Impl>
class ObservableList;

template <class T>
class ObservableListImpl : public ObservableListBase {
public:
    QString className() const override { return QStringLiteral("ObservableListImpl"); }
    // Out of range: a default-constructed T.
    virtual T at(int index) const { return T(); }

    static ObservableList<T, ObservableListImpl<T>> create();
};

// Handle of a list: shares the object, compares by identity and records every read.
template <class T, class Impl = ObservableListImpl<T>>
class ObservableList {
public:
    // A default handle is never null: it holds a new list of its kind.
    ObservableList() : m_impl(new Impl) {}
    explicit ObservableList(Impl* impl) : m_impl(impl) {}
    template <class Other>
    ObservableList(const ObservableList<T, Other>& other) : m_impl(other.data()) {}

    int size() const {
        ObservableTracker::noteRead(m_impl.data());
        return m_impl->size();
    }
    T at(int index) const {
        ObservableTracker::noteRead(m_impl.data());
        return m_impl->at(index);
    }

    Impl* data() const { return m_impl.data(); }
    Impl* operator->() const { return m_impl.data(); }
    Impl& operator*() const { return *m_impl; }
    bool operator==(const ObservableList& other) const { return m_impl == other.m_impl; }
    bool operator!=(const ObservableList& other) const { return m_impl != other.m_impl; }

private:
    QExplicitlySharedDataPointer<Impl> m_impl;
};

template <class T, class Impl>
inline uint qHash(const ObservableList<T, Impl>& list, uint seed = 0) {
    return ::qHash(static_cast<const void*>(list.data()), seed);
}

template <class T>
ObservableList<T, ObservableListImpl<T>> ObservableListImpl<T>::create() {
    return ObservableList<T, ObservableListImpl<T>>(new ObservableListImpl<T>);
}

}  // namespace iface

#endif
