// One live object per key, made by a factory; the cache never keeps an object alive.
#ifndef IFACE_WEAKREFERENCECACHE_H
#define IFACE_WEAKREFERENCECACHE_H

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace iface {

template <class K, class V>
class WeakReferenceCacheImpl {
public:
    using Factory = boost::function<QExplicitlySharedDataPointer<V>(const K&)>;
    using Release = boost::function<void(const K&)>;
    explicit WeakReferenceCacheImpl(Factory factory) : m_factory(std::move(factory)) {}

    Factory m_factory;
    Release m_release;
    QHash<K, V*> m_objects;
};

// A child of each cached object: dies with it and takes its key out of the cache.
template <class K, class V>
class WeakBackPointer : public QObject {
public:
    WeakBackPointer(QObject* parent, QSharedPointer<WeakReferenceCacheImpl<K, V>> cache, const K& key)
        : QObject(parent), m_cache(std::move(cache)), m_key(key) {}
    ~WeakBackPointer() override {
        m_cache->m_objects.remove(m_key);
        if (m_cache->m_release) m_cache->m_release(m_key);
    }

private:
    QSharedPointer<WeakReferenceCacheImpl<K, V>> m_cache;
    K m_key;
};

template <class K, class V>
class WeakReferenceCache {
public:
    using Factory = typename WeakReferenceCacheImpl<K, V>::Factory;
    explicit WeakReferenceCache(Factory factory) : m_impl(new WeakReferenceCacheImpl<K, V>(std::move(factory))) {}
    virtual ~WeakReferenceCache() = default;

    // An empty factory raises boost::bad_function_call.
    QExplicitlySharedDataPointer<V> get(const K& key) {
        if (V* existing = m_impl->m_objects.value(key, nullptr)) return QExplicitlySharedDataPointer<V>(existing);
        QExplicitlySharedDataPointer<V> made = m_impl->m_factory(key);
        m_impl->m_objects.insert(key, made.data());
        new WeakBackPointer<K, V>(made.data(), m_impl, key);
        return made;
    }

    int size() const { return m_impl->m_objects.size(); }
    QList<K> keys() const { return m_impl->m_objects.keys(); }
    // The live object of the key, without making one; null when there is none.
    V* find(const K& key) const { return m_impl->m_objects.value(key, nullptr); }
    // Called with the key once its object died and left the cache; an empty callback stops the calls.
    void setReleaseCallback(typename WeakReferenceCacheImpl<K, V>::Release release) {
        m_impl->m_release = std::move(release);
    }

private:
    QSharedPointer<WeakReferenceCacheImpl<K, V>> m_impl;
};

}  // namespace iface

#endif
