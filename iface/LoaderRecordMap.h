// The records of keys whose values a lazy loader fetches: key K names the loader's key I, and the
// value of K is the record its loader value holds. Every change of a value read names the keys
// read through it, however many keys were read. A value read while pending is held until it is
// answered (or found missing), so a reader of any number of keys hears of every record; of the
// values answered, the map holds only the 150 read last, as their later changes matter to what
// is shown. UI thread only.
#ifndef IFACE_LOADERRECORDMAP_H
#define IFACE_LOADERRECORDMAP_H

#include "iface/LazyLoader.h"
#include "iface/LruIndex.h"
#include "iface/ObservableMapImpl.h"
#include "iface/ObserverImpl.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <boost/function.hpp>
#include <boost/functional/hash.hpp>

namespace iface {

template <class K, class I, class T, class HashI = boost::hash<I>, class EqI = iEqual<I>>
class LoaderRecordMap : public ObservableMapImpl<K, T> {
public:
    using LoaderValue = LazyLoaderValue<I, T>;
    using Value = typename LazyLoader<I, T>::Value;
    using KeyOf = boost::function<I(const K&)>;
    using Lookup = boost::function<Value(const I&)>;
    static constexpr int st_recentLimit = 150;

    LoaderRecordMap(KeyOf keyOf, Lookup lookup)
        : m_keyOf(std::move(keyOf)), m_lookup(std::move(lookup)), m_recent(st_recentLimit) {}
    ~LoaderRecordMap() override {
        const QHash<LoaderValue*, Watch*> watches = m_watches;
        m_watches.clear();
        for (auto it = watches.cbegin(); it != watches.cend(); ++it) {
            it.value()->m_map = nullptr;
            it.key()->removeObserver(it.value());
            delete it.value();
        }
    }

    static ObservableMap<K, T> create(KeyOf keyOf, Lookup lookup) {
        return ObservableMap<K, T>(new LoaderRecordMap(std::move(keyOf), std::move(lookup)), QStringLiteral(""));
    }

    T get(const K& key) override {
        const I loaderKey = m_keyOf(key);
        const Value value = m_lookup(loaderKey);
        LoaderValue* const impl = value.data();
        Watch*& watch = m_watches[impl];
        if (!watch) {
            watch = new Watch(impl, this);
            impl->addObserver(watch);
        }
        if (!watch->m_keys.contains(key)) watch->m_keys.append(key);
        if (impl->currentState() == LoaderValue::Pending) m_pending.insert(impl, Hold(impl));
        m_recent.insert(loaderKey, Hold(impl));
        return value.get();
    }
    bool valuesEqual(const T& a, const T& b) const override { return iEqual<T>()(a, b); }
    QString className() const override { return QStringLiteral("LoaderRecordMap"); }

    int pendingCount() const { return m_pending.size(); }

private:
    using Hold = QExplicitlySharedDataPointer<LoaderValue>;

    // The keys read through one value; a child of the value, so it goes when the value goes.
    class Watch : public ObserverImpl {
    public:
        Watch(LoaderValue* value, LoaderRecordMap* map) : ObserverImpl(value), m_value(value), m_map(map) {}
        ~Watch() override {
            if (m_map) m_map->m_watches.remove(m_value);
        }
        void handleObservableChanged() override {
            if (m_map) m_map->prv_changed(m_value, m_keys);
        }

        LoaderValue* m_value;
        LoaderRecordMap* m_map;
        QList<K> m_keys;
    };

    // The loader holds the value while it changes it: letting go of it here frees nothing yet.
    void prv_changed(LoaderValue* value, const QList<K> keys) {
        if (value->currentState() == LoaderValue::Pending) m_pending.insert(value, Hold(value));
        this->notifyMapChanged(MapChange(keys));
        if (value->currentState() != LoaderValue::Pending) m_pending.remove(value);
    }

    KeyOf m_keyOf;
    Lookup m_lookup;
    QHash<LoaderValue*, Watch*> m_watches;
    QHash<LoaderValue*, Hold> m_pending;
    LruIndex<I, Hold, HashI, EqI> m_recent;
};

}  // namespace iface

#endif
