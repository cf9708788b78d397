// A stored map filled by its owner; each effective write reports the one key it changed.
#ifndef IFACE_WRITABLEMAP_H
#define IFACE_WRITABLEMAP_H

#include "iface/ObservableMapImpl.h"

#include <QtCore/QList>

#include <boost/unordered_map.hpp>

namespace iface {

template <class K, class V, class EqK = iEqual<K>, class HashK = boost::hash<K>, class EqV = iEqual<V>>
class WritableMap : public BaseMap<K, V, EqV> {
public:
    using Handle = ObservableMap<K, V, WritableMap>;

    WritableMap() : m_values(11), m_default() { m_values.max_load_factor(1.0f); }
    static Handle create() { return Handle(new WritableMap); }

    void set(const K& key, const V& value) {
        auto it = m_values.empty() ? m_values.end() : m_values.find(key);
        if (it != m_values.end()) {
            if (EqV()(it->second, value)) return;
            it->second = value;
        } else {
            m_values.emplace(key, value);
            // Readers saw the default before and see an equal value now.
            if (EqV()(value, m_default)) return;
        }
        this->notifyMapChanged(MapChange::ofKey(key));
    }
    void remove(const K& key) {
        if (m_values.erase(key) > 0) this->notifyMapChanged(MapChange::ofKey(key));
    }

    // The keys stored, in no particular order.
    QList<K> keys() const {
        QList<K> out;
        for (const auto& entry : m_values) out.append(entry.first);
        return out;
    }

    V value(const K& key) override {
        if (!m_values.empty()) {
            auto it = m_values.find(key);
            if (it != m_values.end()) return it->second;
        }
        return m_default;
    }
    QString className() const override { return QStringLiteral("WritableMap"); }

private:
    boost::unordered_map<K, V, HashK, EqK> m_values;
    V m_default;
};

// Every key maps to itself; never changes.
template <class K, class EqK = iEqual<K>>
class IdentityMap : public ObservableMapImpl<K, K> {
public:
    static ObservableMap<K, K> create() { return ObservableMap<K, K>(new IdentityMap, QStringLiteral("")); }
    K get(const K& key) override { return key; }
    bool valuesEqual(const K& a, const K& b) const override { return EqK()(a, b); }
    QString className() const override { return QStringLiteral("IdentityMap"); }
};

}  // namespace iface

#endif
