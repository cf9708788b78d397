// The values a map gives the keys of a key set; follows the key set from its first read on.
// Changes of the map's values alone do not rebuild it.
#ifndef IFACE_OBSERVABLEMAPVALUESET_H
#define IFACE_OBSERVABLEMAPVALUESET_H

#include "iface/ObservableMapImpl.h"
#include "iface/ObservableSetImpl.h"
#include "iface/ObservableSetImplFunctorAdapter.h"

namespace iface {

template <class K, class V, class Eq = iEqual<V>, class Hash = boost::hash<V>>
class ObservableMapValueSet : public ObservableSetImpl<V> {
public:
    ObservableMapValueSet(const ObservableSet<K>& keys, const ObservableMap<K, V>& map) : m_keys(keys), m_map(map) {}
    static ObservableSet<V> create(const ObservableSet<K>& keys, const ObservableMap<K, V>& map) {
        return ObservableSet<V>(new ObservableMapValueSet(keys, map));
    }

    int size() const override {
        const_cast<ObservableMapValueSet*>(this)->initialize();
        return static_cast<int>(m_storage.size());
    }
    bool contains(const V& element) override {
        initialize();
        ObservableTracker::noteRead(this);
        return m_storage.find(element) != m_storage.end();
    }
    QList<V> elements() override {
        initialize();
        return QList<V>(m_storage.begin(), m_storage.end());
    }
    QString className() const override {
        return m_keys->className() + QStringLiteral(" -> ObservableMapValueSet(") + m_map->className() +
               QStringLiteral(")");
    }

private:
    detail::Storage<V, Eq, Hash> current() {
        auto next = detail::makeStorage<V, Eq, Hash>();
        for (const K& key : m_keys.values()) next.insert(m_map.get(key));
        return next;
    }
    void initialize() {
        if (m_initialized) return;
        m_initialized = true;
        m_storage = current();
        m_keysAdapter = new ObservableSetImplFunctorAdapter(
            m_keys.data(), [this](SetDiff) { rebuild(); }, this);
    }
    void rebuild() {
        const auto next = current();
        const SetDiff diff = detail::difference<V, Eq, Hash>(m_storage, next);
        m_storage = next;
        this->notifySetChanged(diff);
    }

    ObservableSet<K> m_keys;
    bool m_initialized = false;
    detail::Storage<V, Eq, Hash> m_storage = detail::makeStorage<V, Eq, Hash>();
    ObservableMap<K, V> m_map;
    ObservableSetImplFunctorAdapter* m_keysAdapter = nullptr;
};

}  // namespace iface

#endif
