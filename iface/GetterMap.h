// Maps that read one member of the key through a const getter, on every read (no cache).
#ifndef IFACE_GETTERMAP_H
#define IFACE_GETTERMAP_H

#include "iface/MapUtil.h"

#include <type_traits>

namespace iface {

// Typed values.
template <class K, class V>
struct GetterValueTypeMapWrapper {
    template <class Getter>
    class GetterMap : public ComputedMap<K, V, iEqual<V>> {
    public:
        explicit GetterMap(Getter getter) : m_getter(getter) {}
        V value(const K& key) override {
            const K copy = key;
            return (copy.*m_getter)();
        }

    private:
        Getter m_getter;
    };

    template <class Getter>
    static ObservableMap<K, V> getterMap(Getter getter) {
        return ObservableMap<K, V>(new GetterMap<Getter>(getter));
    }
};

// Values wrapped in a QVariant of the getter's type, compared as that type.
template <class K, class T>
struct GetterMapWrapper {
    struct CompareAsT {
        bool operator()(const QVariant& a, const QVariant& b) const {
            return MapUtil::variantTo<T>(a) == MapUtil::variantTo<T>(b);
        }
    };
    template <class Getter>
    class GetterMap : public ComputedMap<K, QVariant, iEqual<QVariant>> {
    public:
        explicit GetterMap(Getter getter) : m_getter(getter) {}
        QVariant value(const K& key) override {
            const K copy = key;
            return QVariant::fromValue<T>((copy.*m_getter)());
        }
        bool valuesEqual(const QVariant& a, const QVariant& b) const override { return CompareAsT()(a, b); }

    private:
        Getter m_getter;
    };

    template <class Getter>
    static ObservableMap<K, QVariant> getterMap(Getter getter) {
        return ObservableMap<K, QVariant>(new GetterMap<Getter>(getter));
    }
};

}  // namespace iface

#endif
