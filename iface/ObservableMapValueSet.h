// The values a map gives the keys of a key set; follows the key set from its first read on.
// A key's value is read when the key arrives; changes of the map's values alone are not followed.
// The value each key gave is kept and each value counted, so that a change of a few keys costs a
// few lookups.
#ifndef IFACE_OBSERVABLEMAPVALUESET_H
#define IFACE_OBSERVABLEMAPVALUESET_H

#include "iface/ObservableMapImpl.h"
#include "iface/ObservableSetImpl.h"
#include "iface/ObservableSetImplFunctorAdapter.h"

#include <boost/unordered_map.hpp>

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
    // Takes the key's value; true when the value is new to the set.
    bool count(const K& key) {
        const V value = m_map.get(key);
        m_valueOf.emplace(key, value);
        return ++m_counts[value] == 1;
    }
    detail::Storage<V, Eq, Hash> current() {
        m_valueOf.clear();
        m_counts.clear();
        auto next = detail::makeStorage<V, Eq, Hash>();
        for (const K& key : m_keys.values())
            if (!m_valueOf.count(key) && count(key)) next.insert(m_valueOf.at(key));
        return next;
    }
    void initialize() {
        if (m_initialized) return;
        m_initialized = true;
        m_storage = current();
        m_keysAdapter = new ObservableSetImplFunctorAdapter(
            m_keys.data(), [this](SetDiff diff) { keysChanged(diff); }, this);
    }
    void keysChanged(const SetDiff& diff) {
        const auto* keys = diff.content<K>();
        if (!keys) return rebuild();
        QList<V> added, removed;
        // Added keys first: a value that one key takes over from another stays in the set.
        for (const K& key : keys->added)
            if (!m_valueOf.count(key) && count(key)) added.append(m_valueOf.at(key));
        for (const K& key : keys->removed) {
            const auto it = m_valueOf.find(key);
            if (it == m_valueOf.end()) continue;
            const V value = it->second;
            m_valueOf.erase(it);
            const auto counted = m_counts.find(value);
            if (counted == m_counts.end() || --counted->second > 0) continue;
            m_counts.erase(counted);
            removed.append(value);
        }
        for (const V& value : added) m_storage.insert(value);
        for (const V& value : removed) m_storage.erase(value);
        this->notifySetChanged(SetDiff(added, removed));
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
    // The value each key of the set gave, and how many keys give each distinct value.
    boost::unordered_map<K, V> m_valueOf;
    boost::unordered_map<V, int, Hash, Eq> m_counts;
    ObservableMap<K, V> m_map;
    ObservableSetImplFunctorAdapter* m_keysAdapter = nullptr;
};

}  // namespace iface

#endif
