// Chains of two maps: K -> I through the first, I -> V through the second.
#ifndef IFACE_COMPOSITEMAP_H
#define IFACE_COMPOSITEMAP_H

#include "iface/LruIndex.h"
#include "iface/ObservableMapImpl.h"
#include "iface/ObservableMapImplFunctorAdapter.h"

namespace iface {

// A change of the second map is a change of the whole composite.
template <class K, class I, class V>
class CompositeMap : public ObservableMapImpl<K, V> {
public:
    CompositeMap(const ObservableMap<K, I>& first, const ObservableMap<I, V>& second)
        : m_first(first),
          m_second(second),
          m_firstListener([this](const MapChange& c) { this->notifyMapChanged(c); }),
          m_secondListener([this](const MapChange&) { this->notifyMapChanged(MapChange()); }) {
        m_firstListener.startListening(m_first.data());
        m_secondListener.startListening(m_second.data());
    }
    static ObservableMap<K, V> create(const ObservableMap<K, I>& first, const ObservableMap<I, V>& second) {
        return ObservableMap<K, V>(new CompositeMap(first, second), QStringLiteral(""));
    }

    V get(const K& key) override { return m_second.get(m_first.get(key)); }
    bool valuesEqual(const V& a, const V& b) const override { return m_second->valuesEqual(a, b); }
    QString className() const override {
        return m_first->className() + QStringLiteral(".append(") + m_second->className() + QStringLiteral(")");
    }

private:
    ObservableMap<K, I> m_first;
    ObservableMap<I, V> m_second;
    ObservableMapImplFunctorAdapter m_firstListener;
    ObservableMapImplFunctorAdapter m_secondListener;
};

// Remembers which key led to each of the 150 intermediate values read most recently, so that a
// change of the second map names exactly the keys affected. The first map must be one-to-one on
// the keys read.
template <class K, class I, class V>
class UniqueCompositeMap : public ObservableMapImpl<K, V> {
public:
    static constexpr int st_capacity = 150;

    UniqueCompositeMap(const ObservableMap<K, I>& first, const ObservableMap<I, V>& second)
        : m_recent(st_capacity),
          m_first(first),
          m_second(second),
          m_firstListener([this](const MapChange& c) { this->notifyMapChanged(c); }),
          m_secondListener([this](const MapChange& c) { secondChanged(c); }) {
        m_firstListener.startListening(m_first.data());
        m_secondListener.startListening(m_second.data());
    }
    static ObservableMap<K, V> create(const ObservableMap<K, I>& first, const ObservableMap<I, V>& second) {
        return ObservableMap<K, V>(new UniqueCompositeMap(first, second), QStringLiteral(""));
    }

    V get(const K& key) override {
        const I intermediate = m_first.get(key);
        if (auto* entry = m_recent.find(intermediate))
            m_recent.touch(*entry);
        else
            m_recent.insert(intermediate, key);
        return m_second.get(intermediate);
    }
    bool valuesEqual(const V& a, const V& b) const override { return m_second->valuesEqual(a, b); }
    QString className() const override {
        return m_first->className() + QStringLiteral(".appendUnique(") + m_second->className() + QStringLiteral(")");
    }

private:
    void secondChanged(const MapChange& change) {
        const QList<I>* changed = change.keys<I>();
        if (!changed) return this->notifyMapChanged(MapChange());
        QList<K> keys;
        for (const I& intermediate : *changed) {
            auto* entry = m_recent.find(intermediate);
            if (!entry) return this->notifyMapChanged(MapChange());  // never read, or forgotten
            keys.append(entry->payload);
        }
        this->notifyMapChanged(MapChange(keys));
    }

    LruIndex<I, K, boost::hash<I>, iEqual<I>> m_recent;
    ObservableMap<K, I> m_first;
    ObservableMap<I, V> m_second;
    ObservableMapImplFunctorAdapter m_firstListener;
    ObservableMapImplFunctorAdapter m_secondListener;
};

}  // namespace iface

#endif
