// A value computed from other observables; recomputed when read after an input changed.
#ifndef IFACE_COMPUTEDOBSERVABLEVALUE_H
#define IFACE_COMPUTEDOBSERVABLEVALUE_H

#include "iface/ObservableValue.h"
#include "iface/ObserverFunctorAdapter.h"
#include "iface/detail/subscriptions.h"

#include <boost/function.hpp>

namespace iface {

template <class T>
class ComputedObservableValue : public ObservableValueImpl<T> {
public:
    using Handle = ObservableValue<T, ComputedObservableValue<T>>;

    // Nothing is computed until the first get().
    explicit ComputedObservableValue(boost::function<T()> compute)
        : m_compute(std::move(compute)), m_cached(), m_observer([this] { handleChange(); }, nullptr) {}
    ~ComputedObservableValue() override { detail::unsubscribe(m_observed, &m_observer); }

    static Handle create(boost::function<T()> compute) {
        return Handle(new ComputedObservableValue(std::move(compute)));
    }

    T get() const override {
        if (m_state == kStale) const_cast<ComputedObservableValue*>(this)->recompute();
        m_state = kClean;
        return m_cached;
    }

    QString className() const override { return QStringLiteral("ComputedObservableValue"); }

private:
    enum { kClean = 0, kNotified = 1, kStale = 2 };

    void recompute() {
        detail::unsubscribe(m_observed, &m_observer);
        m_observed.reset();
        T result = m_cached;
        QSharedPointer<ReadSet> set = ObservableTracker::track([&] { result = m_compute(); });
        m_cached = result;
        m_observed = set;
        detail::subscribe(m_observed, &m_observer);
    }

    void handleChange() {
        if (m_state == kNotified) {
            m_state = kStale;
            return;
        }
        if (m_state == kStale) return;
        const T old = m_cached;
        recompute();
        if (old == m_cached) return;
        m_state = kNotified;
        this->notifyObservers();
    }

    boost::function<T()> m_compute;
    T m_cached;
    mutable int m_state = kStale;
    QSharedPointer<ReadSet> m_observed;
    ObserverFunctorAdapter m_observer;
};

}  // namespace iface

#endif
