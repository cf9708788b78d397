// Typed map base, the map handle and BaseMap. Maps are total (every key has a value) and not
// enumerable; used on its own ObservableMapImpl is the empty map answering V() for every key.
#ifndef IFACE_OBSERVABLEMAPIMPL_H
#define IFACE_OBSERVABLEMAPIMPL_H

#include "iface/ObservableMapImplBase.h"
#include "iface/ObservableTracker.h"
#include "iface/iEqual.h"

#include <QtCore/QString>

namespace iface {

template <class K, class V>
class ObservableMapImpl : public ObservableMapImplBase {
public:
    using Key = K;
    using Value = V;
    // No tracking here: the handle records the read.
    virtual V get(const K& key) {
        Q_UNUSED(key);
        return V();
    }
    virtual bool valuesEqual(const V& a, const V& b) const { return a == b; }
    virtual QString className() const { return QStringLiteral("ObservableMapImpl"); }
};

// Shares one map and records every read with the thread's tracker; the label is never read here.
template <class K, class V, class Impl = ObservableMapImpl<K, V>>
class ObservableMap {
public:
    // A default handle holds a new map of its kind (for the plain base: the empty map).
    ObservableMap() : m_impl(new Impl) {}
    explicit ObservableMap(Impl* impl, const QString& label = QString()) : m_impl(impl), m_label(label) {}
    template <class Other>
    ObservableMap(const ObservableMap<K, V, Other>& other) : m_impl(other.data()), m_label(other.label()) {}

    V get(const K& key) const {
        ObservableTracker::noteRead(m_impl.data());
        return m_impl->get(key);
    }
    Impl* data() const { return m_impl.data(); }
    Impl* operator->() const { return m_impl.data(); }
    const QString& label() const { return m_label; }
    bool operator==(const ObservableMap& other) const { return m_impl == other.m_impl; }
    bool operator!=(const ObservableMap& other) const { return m_impl != other.m_impl; }

private:
    QExplicitlySharedDataPointer<Impl> m_impl;
    QString m_label;
};

template <class K, class V, class Impl>
inline uint qHash(const ObservableMap<K, V, Impl>& map, uint seed = 0) {
    return ::qHash(static_cast<const void*>(map.data()), seed);
}

// Maps whose values come from one overridable lookup, compared with EqV.
template <class K, class V, class EqV = iEqual<V>>
class BaseMap : public ObservableMapImpl<K, V> {
public:
    V get(const K& key) override { return value(key); }
    bool valuesEqual(const V& a, const V& b) const override { return EqV()(a, b); }
    QString className() const override { return QStringLiteral("BaseMap"); }
    virtual V value(const K& key) = 0;
};

}  // namespace iface

#endif
