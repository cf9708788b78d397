// A map whose value for a key is computed on every read, under tracking; a change of anything an
// evaluation read makes the whole map report a change (the null change) and stop listening.
#ifndef IFACE_COMPUTEDMAP_H
#define IFACE_COMPUTEDMAP_H

#include "iface/Log.h"
#include "iface/ObservableMapImpl.h"
#include "iface/ObserverFunctorAdapter.h"
#include "iface/Realm.h"

#include <boost/function.hpp>

namespace iface {

template <class K, class V, class EqV = iEqual<V>>
class ComputedMap : public BaseMap<K, V, EqV> {
public:
    ComputedMap() : m_observer(new ObserverFunctorAdapter([this] { invalidate(); }, this)) {
        m_realm = Realm::getDefault();
        if (!m_realm)
            Log::write("ComputedMap", 58, 2,
                       QStringLiteral("Realm::getDefault not set! This will probably cause a crash. Fix it."));
    }
    ~ComputedMap() override {
        for (const ObservableRef& o : m_observed) o->removeObserver(m_observer);
    }

    V get(const K& key) override {
        ObservableTracker::noteRead(this);
        V result = V();
        const QSharedPointer<ReadSet> read = ObservableTracker::track([&] { result = this->value(key); });
        if (read) {
            for (const ObservableRef& o : *read) {
                if (m_observed.contains(o)) continue;
                m_observed.insert(o);
                o->addObserver(m_observer);
            }
        }
        return result;
    }
    QString className() const override { return QStringLiteral("ComputedMap"); }

    bool releasePending() const { return m_releasePending; }
    int retiredCount() const { return m_retired.size(); }

    class BasicComputedMap;
    static ObservableMap<K, V> create(boost::function<V(const K&)> function);

private:
    void invalidate() {
        const ReadSet observed = m_observed;  // no handle goes while the receivers run
        for (const ObservableRef& o : observed) o->removeObserver(m_observer);
        m_retired.unite(m_observed);
        m_observed.clear();
        if (m_realm && !m_releasePending) {
            m_releasePending = true;
            m_realm->post(QueuedFunctor{QPointer<QObject>(this), [this] { releaseRetired(); }});
        }
        this->notifyMapChanged(MapChange());
        if (!m_realm) m_retired.clear();  // no realm to defer to: released once the receivers are done
    }
    void releaseRetired() {
        m_retired.clear();
        m_releasePending = false;
    }

    ObserverFunctorAdapter* m_observer;
    ReadSet m_observed;
    ReadSet m_retired;
    QSharedPointer<Realm> m_realm;
    bool m_releasePending = false;
};

// A computed map over a plain function.
template <class K, class V, class EqV>
class ComputedMap<K, V, EqV>::BasicComputedMap : public ComputedMap<K, V, EqV> {
public:
    explicit BasicComputedMap(boost::function<V(const K&)> function) : m_function(std::move(function)) {}
    V value(const K& key) override { return m_function(key); }

private:
    boost::function<V(const K&)> m_function;
};

template <class K, class V, class EqV>
ObservableMap<K, V> ComputedMap<K, V, EqV>::create(boost::function<V(const K&)> function) {
    return ObservableMap<K, V>(new BasicComputedMap(std::move(function)), QStringLiteral(""));
}

}  // namespace iface

#endif
