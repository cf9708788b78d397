// Observable values of keys that are fetched lazily, in batches, by the loader's owner.
#ifndef IFACE_LAZYLOADER_H
#define IFACE_LAZYLOADER_H

#include "iface/ObservableValue.h"
#include "iface/Realm.h"
#include "iface/detail/subscriptions.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <boost/function.hpp>

namespace iface {

template <class K, class T>
class LazyLoader;

template <class K, class T>
class LazyLoaderValue : public ObservableValueImpl<T> {
public:
    enum State { Loaded = 0, NotFound = 1, Pending = 2 };

    LazyLoaderValue(LazyLoader<K, T>* loader, const K& key, const T& placeholder)
        : ObservableValueImpl<T>(placeholder), m_loader(loader), m_key(key) {}
    ~LazyLoaderValue() override { m_loader->forget(m_key, this); }

    const K& key() const { return m_key; }
    int state() const {
        ObservableTracker::noteRead(const_cast<LazyLoaderValue*>(this));
        return m_state;
    }

    // Each notifies only on a change.
    void setState(int state) {
        if (state == m_state) return;
        m_state = state;
        this->notifyObservers();
    }
    void setValue(const T& value) {
        if (this->m_value == value) return;
        this->m_value = value;
        this->notifyObservers();
    }
    int currentState() const { return m_state; }

    QString className() const override { return QStringLiteral("LazyLoaderValue"); }

private:
    QExplicitlySharedDataPointer<LazyLoader<K, T>> m_loader;
    K m_key;
    int m_state = Pending;
};

// Shared by its owner and by every value it handed out; holds the values weakly.
template <class K, class T>
class LazyLoader : public QObject, public QSharedData {
public:
    using Value = ObservableValue<T, LazyLoaderValue<K, T>>;
    using Request = boost::function<bool(QList<K>)>;

    LazyLoader(const T& placeholder, QSharedPointer<Realm> realm, Request request)
        : m_placeholder(placeholder), m_realm(std::move(realm)), m_request(std::move(request)) {}

    void setName(const QString& name) { m_name = name; }
    QString name() const { return m_name; }
    void setBatchSize(int size) { m_batchSize = size; }
    int batchSize() const { return m_batchSize; }

    // The live value of the key, or a new one holding the placeholder, queued for loading.
    Value get(const K& key) {
        if (LazyLoaderValue<K, T>* alive = m_values.value(key, nullptr)) return Value(alive);
        auto* value = new LazyLoaderValue<K, T>(this, key, m_placeholder);
        m_values.insert(key, value);
        m_queue.append(key);
        scheduleFlush();
        return Value(value);
    }

    // The live value of the key, without making one; null when there is none.
    LazyLoaderValue<K, T>* find(const K& key) const { return m_values.value(key, nullptr); }

    // The value lives through its notifications, whoever lets go of it meanwhile.
    void set(const K& key, const T& record) {
        if (LazyLoaderValue<K, T>* v = m_values.value(key, nullptr)) {
            const Value alive(v);
            v->setValue(record);
            v->setState(LazyLoaderValue<K, T>::Loaded);
        }
    }

    // The owner's reply to the outstanding batch is complete: what it did not bring is not found.
    void settle() {
        const QList<K> batch = m_batch;
        m_batch.clear();
        m_outstanding = false;
        for (const K& key : batch)
            if (LazyLoaderValue<K, T>* v = m_values.value(key, nullptr))
                if (v->currentState() == LazyLoaderValue<K, T>::Pending) {
                    const Value alive(v);
                    v->setState(LazyLoaderValue<K, T>::NotFound);
                }
        scheduleFlush();
    }

    // The outstanding batch will not be answered: its keys wait again.
    void requeue() {
        m_queue = m_batch + m_queue;
        m_batch.clear();
        m_outstanding = false;
    }

    void reload(const K& key) {
        LazyLoaderValue<K, T>* v = m_values.value(key, nullptr);
        if (!v || v->currentState() == LazyLoaderValue<K, T>::Pending) return;
        v->setState(LazyLoaderValue<K, T>::Pending);
        m_queue.append(key);
        scheduleFlush();
    }

    QList<K> keys() const { return m_values.keys(); }
    bool outstanding() const { return m_outstanding; }

    // One flush on the realm's priority queue, none while a batch is outstanding.
    void scheduleFlush() {
        if (m_scheduled || m_outstanding || m_queue.isEmpty()) return;
        QExplicitlySharedDataPointer<LazyLoader> self(this);
        if (detail::postPriority(m_realm, this, [self] { self->flush(); })) m_scheduled = true;
    }

private:
    friend class LazyLoaderValue<K, T>;

    void forget(const K& key, LazyLoaderValue<K, T>* value) {
        if (m_values.value(key, nullptr) == value) m_values.remove(key);
    }

    void flush() {
        m_scheduled = false;
        if (m_outstanding) return;
        QList<K> batch;
        QSet<K> inBatch;
        while (!m_queue.isEmpty() && batch.size() < m_batchSize) {
            const K key = m_queue.takeFirst();
            LazyLoaderValue<K, T>* v = m_values.value(key, nullptr);
            if (v && v->currentState() == LazyLoaderValue<K, T>::Pending && !inBatch.contains(key)) {
                batch.append(key);
                inBatch.insert(key);
            }
        }
        if (batch.isEmpty()) return;
        if (m_request(batch)) {
            m_batch = batch;
            m_outstanding = true;
        } else {
            m_queue = batch + m_queue;
        }
    }

    T m_placeholder;
    QSharedPointer<Realm> m_realm;
    Request m_request;
    QString m_name;
    int m_batchSize = 50;
    QHash<K, LazyLoaderValue<K, T>*> m_values;
    QList<K> m_queue;
    QList<K> m_batch;
    bool m_outstanding = false;
    bool m_scheduled = false;
};

}  // namespace iface

#endif
