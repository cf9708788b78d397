// Maps an observable value handle to its current value and names the key when that value changes.
#ifndef IFACE_MAPOBSERVABLETOVALUE_H
#define IFACE_MAPOBSERVABLETOVALUE_H

#include "iface/ObservableMapImpl.h"
#include "iface/ObservableValue.h"
#include "iface/ObserverImpl.h"

#include <boost/unordered_map.hpp>

namespace iface {

template <class T, class EqT = iEqual<T>>
class MapObservableToValue : public ObservableMapImpl<ObservableValue<T>, T> {
public:
    using Key = ObservableValue<T>;

    // One per key read; a child of the key's value, so it goes when the value goes.
    class EntryStruct : public ObserverImpl {
    public:
        EntryStruct(ObservableValueImpl<T>* value, MapObservableToValue* map)
            : ObserverImpl(value), m_value(value), m_map(map) {}
        ~EntryStruct() override {
            if (m_map) m_map->m_entries.erase(m_value);
        }
        void handleObservableChanged() override {
            if (m_map) m_map->notifyMapChanged(MapChange::ofKey(Key(m_value)));
        }
        ObservableValueImpl<T>* m_value;
        MapObservableToValue* m_map;
    };

    MapObservableToValue() : m_entries(11) { m_entries.max_load_factor(1.0f); }
    ~MapObservableToValue() override {
        const auto entries = m_entries;
        m_entries.clear();
        for (const auto& e : entries) {
            e.second->m_map = nullptr;
            e.first->removeObserver(e.second);
            delete e.second;
        }
    }
    static ObservableMap<Key, T> create() {
        return ObservableMap<Key, T>(new MapObservableToValue, QStringLiteral(""));
    }

    T get(const Key& key) override {
        ObservableValueImpl<T>* impl = key.data();
        if (m_entries.find(impl) == m_entries.end()) {
            auto* entry = new EntryStruct(impl, this);
            m_entries.emplace(impl, entry);
            impl->addObserver(entry);
        }
        return key.get();
    }
    bool valuesEqual(const T& a, const T& b) const override { return EqT()(a, b); }
    QString className() const override { return QStringLiteral("MapObservableToValue"); }

    int entryCount() const { return static_cast<int>(m_entries.size()); }

private:
    boost::unordered_map<ObservableValueImpl<T>*, EntryStruct*> m_entries;
};

}  // namespace iface

#endif
