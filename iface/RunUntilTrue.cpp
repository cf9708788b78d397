#include "iface/RunUntilTrue.h"

#include "iface/Log.h"
#include "iface/detail/subscriptions.h"

namespace iface {

RunUntilTrue::RunUntilTrue(boost::function<bool()> condition, QObject* parent, const QString&)
    : ObserverImpl(parent), m_condition(std::move(condition)), m_realm(Realm::getDefault()) {
    handleObservableChanged();
}

RunUntilTrue::~RunUntilTrue() {
    if (m_deathFlag) *m_deathFlag = true;
    detail::unsubscribe(m_observed, this);
}

void RunUntilTrue::handleObservableChanged() {
    if (m_pending) return;
    if (detail::postPriority(m_realm, this, [this] { evaluate(); })) m_pending = true;
}

void RunUntilTrue::evaluate() {
    detail::unsubscribe(m_observed, this);
    bool* const outer = m_deathFlag;
    bool died = false;
    m_deathFlag = &died;
    m_pending = false;
    bool result = true;
    QSharedPointer<ReadSet> set;
    try {
        set = ObservableTracker::track([&] { result = m_condition(); });
    } catch (...) {
        // The flag must not keep pointing into this frame.
        if (!died)
            m_deathFlag = outer;
        else if (outer)
            *outer = true;
        throw;
    }
    if (!died) {
        QSharedPointer<ReadSet> old;
        old.swap(m_observed);
        old.reset();
    }
    if (died) {
        if (outer) *outer = true;
        return;
    }
    if (result) {
        if (outer) *outer = true;
        delete this;
        return;
    }
    m_deathFlag = outer;
    m_observed = set;
    if (!m_observed)
        Log::write("RunUntilTrue", 98, 2, QStringLiteral("m_observedList is null! This shouldn't happen."));
    detail::subscribe(m_observed, this);
}

}  // namespace iface
