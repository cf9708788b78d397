// Small maps the pages compose their views from: constant, tracked constant, invariant and bound
// maps, and the key-to-QVariant map that ends a composite with variant values.
#ifndef IFACE_MAPUTIL_H
#define IFACE_MAPUTIL_H

#include "iface/ComputedMap.h"
#include "iface/ObservableMonitor.h"

#include <QtCore/QVariant>

namespace iface {
namespace MapUtil {

template <class K, class V, class EqV = iEqual<V>>
class ConstantMap : public ObservableMapImpl<K, V> {
public:
    explicit ConstantMap(const V& value) : m_value(value) {}
    V get(const K&) override { return m_value; }
    bool valuesEqual(const V&, const V&) const override { return true; }
    QString className() const override { return QStringLiteral("ConstantMap"); }

private:
    V m_value;
};

// One value for every key, recomputed (queued) when what the callback read changes.
template <class K, class V, class EqV = iEqual<V>>
class TrackedConstantMap : public BaseMap<K, V, EqV> {
public:
    explicit TrackedConstantMap(boost::function<V()> callback) : m_callback(std::move(callback)), m_value() {
        ObservableMonitor::create([this] { update(); }, this, QString(), true);
    }
    V value(const K&) override { return m_value; }
    bool valuesEqual(const V&, const V&) const override { return true; }
    QString className() const override { return QStringLiteral("TrackedConstantMap"); }

private:
    void update() {
        const V next = m_callback();
        if (EqV()(next, m_value)) return;
        m_value = next;
        this->notifyMapChanged(MapChange());
    }

    boost::function<V()> m_callback;
    V m_value;
};

// For mappings that cannot change: the callback outside of any observation; never notifies.
template <class K, class V, class EqV = iEqual<V>>
class InvariantMapImpl : public BaseMap<K, V, EqV> {
public:
    explicit InvariantMapImpl(boost::function<V(const K&)> callback) : m_callback(std::move(callback)) {}
    V value(const K& key) override {
        V result = V();
        ObservableTracker::runUntracked([&] { result = m_callback(key); });
        return result;
    }
    QString className() const override { return QStringLiteral("InvariantMapImpl"); }

private:
    boost::function<V(const K&)> m_callback;
};

template <class K, class V, class EqK = iEqual<K>, class HashK = boost::hash<K>, class EqV = iEqual<V>>
class BoundMapImpl : public ComputedMap<K, V, EqV> {
public:
    explicit BoundMapImpl(boost::function<V(const K&)> callback) : m_callback(std::move(callback)) {}
    V value(const K& key) override { return m_callback(key); }
    QString className() const override { return QStringLiteral("BoundMapImpl"); }

private:
    boost::function<V(const K&)> m_callback;
};

// The same for keys that are themselves observable collections (no key hash needed).
template <class K, class V, class EqV = iEqual<V>>
class BoundGranularMapImpl : public ComputedMap<K, V, EqV> {
public:
    explicit BoundGranularMapImpl(boost::function<V(const K&)> callback) : m_callback(std::move(callback)) {}
    V value(const K& key) override { return m_callback(key); }
    QString className() const override { return QStringLiteral("BoundGranularMapImpl"); }

private:
    boost::function<V(const K&)> m_callback;
};

template <class K, class V>
ObservableMap<K, V> constantMap(const V& value) {
    return ObservableMap<K, V>(new ConstantMap<K, V>(value), QStringLiteral(""));
}
template <class K, class V>
ObservableMap<K, V> trackedConstantMap(boost::function<V()> callback) {
    return ObservableMap<K, V>(new TrackedConstantMap<K, V>(std::move(callback)), QStringLiteral(""));
}
template <class K, class V>
ObservableMap<K, V> invariantMap(boost::function<V(const K&)> callback) {
    return ObservableMap<K, V>(new InvariantMapImpl<K, V>(std::move(callback)), QStringLiteral(""));
}
template <class K, class V>
ObservableMap<K, V> bindMap(boost::function<V(const K&)> callback) {
    return ObservableMap<K, V>(new BoundMapImpl<K, V>(std::move(callback)), QStringLiteral(""));
}
template <class K, class V>
ObservableMap<K, V> bindGranularMap(boost::function<V(const K&)> callback) {
    return ObservableMap<K, V>(new BoundGranularMapImpl<K, V>(std::move(callback)), QStringLiteral(""));
}

// A variant as K: its value when it holds K, a conversion for built-in types, else K().
template <class K>
K variantTo(const QVariant& v) {
    if (v.userType() == qMetaTypeId<K>()) return v.value<K>();
    if (qMetaTypeId<K>() < QMetaType::User && v.canConvert<K>()) return v.value<K>();
    return K();
}

template <class K, class Eq = iEqual<K>>
struct CompareQVariants {
    bool operator()(const QVariant& a, const QVariant& b) const { return Eq()(variantTo<K>(a), variantTo<K>(b)); }
};

// Wraps the key in a variant: the last stage of a composite whose values feed a QVariant table.
template <class K, class Eq = iEqual<K>>
class KeyToQVariantMap : public BaseMap<K, QVariant, CompareQVariants<K, Eq>> {
public:
    static ObservableMap<K, QVariant> create() {
        return ObservableMap<K, QVariant>(new KeyToQVariantMap, QStringLiteral(""));
    }
    QVariant value(const K& key) override { return QVariant::fromValue(key); }
    QString className() const override { return QStringLiteral("KeyToQVariantMap"); }
};

}  // namespace MapUtil

// Both spellings name the one implementation.
template <class K, class Eq = iEqual<K>>
using KeyToQVariantMap = MapUtil::KeyToQVariantMap<K, Eq>;

}  // namespace iface

#endif
