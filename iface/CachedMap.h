// Remembers a source map's answers for the keys read most recently; forgets a key when the source
// names it, everything on a whole-map change, and relays every change afterwards.
#ifndef IFACE_CACHEDMAP_H
#define IFACE_CACHEDMAP_H

#include "iface/LruIndex.h"
#include "iface/ObservableMapImpl.h"
#include "iface/ObservableMapImplFunctorAdapter.h"

namespace iface {

template <class K, class V, class EqK = iEqual<K>, class HashK = boost::hash<K>>
class CachedMap : public ObservableMapImpl<K, V> {
public:
    using Source = ObservableMap<K, V>;

    CachedMap(const Source& source, int capacity)
        : m_cache(capacity < 0 ? 0 : capacity),
          m_source(source),
          m_sourceAdapter([this](const MapChange& change) { handleSourceChanged(change); }) {
        m_sourceAdapter.startListening(m_source.data());
    }
    ~CachedMap() override { m_sourceAdapter.stopListening(m_source.data()); }

    static ObservableMap<K, V> create(const Source& source, int capacity) {
        return ObservableMap<K, V>(new CachedMap(source, capacity), QStringLiteral(""));
    }

    V get(const K& key) override {
        if (auto* entry = m_cache.find(key)) {
            m_cache.touch(*entry);
            return entry->payload;
        }
        const V value = m_source->get(key);
        m_cache.insert(key, value);
        return value;
    }
    bool valuesEqual(const V& a, const V& b) const override { return m_source->valuesEqual(a, b); }
    QString className() const override { return m_source->className() + QStringLiteral(" -> CachedMap"); }

    int cachedCount() const { return m_cache.size(); }

private:
    void handleSourceChanged(const MapChange& change) {
        const QList<K>* keys = change.keys<K>();
        if (!keys) {
            m_cache.clear();
        } else {
            for (const K& key : *keys) m_cache.removeKey(key);
        }
        this->notifyMapChanged(change);
    }

    LruIndex<K, V, HashK, EqK> m_cache;
    Source m_source;
    ObservableMapImplFunctorAdapter m_sourceAdapter;
};

}  // namespace iface

#endif
