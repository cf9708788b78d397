#include "iface/ObservableMonitor.h"

#include "iface/Log.h"
#include "iface/detail/subscriptions.h"

namespace iface {

ObservableMonitor::ObservableMonitor(boost::function<void()> callback, QObject* parent, const QString&,
                                     bool evaluateNow)
    : ObserverImpl(parent), m_callback(std::move(callback)), m_realm(Realm::getDefault()) {
    if (evaluateNow) handleObservableChanged();
}

ObservableMonitor::~ObservableMonitor() {
    if (m_deathFlag) *m_deathFlag = true;
    detail::unsubscribe(m_observed, this);
}

ObservableMonitor* ObservableMonitor::create(boost::function<void()> callback, QObject* parent, const QString& name,
                                             bool evaluateNow) {
    return new ObservableMonitor(std::move(callback), parent, name, evaluateNow);
}

QSharedPointer<ObservableMonitor> ObservableMonitor::createShared(boost::function<void()> callback, const QString& name,
                                                                  bool evaluateNow) {
    return QSharedPointer<ObservableMonitor>(new ObservableMonitor(std::move(callback), nullptr, name, evaluateNow));
}

void ObservableMonitor::handleObservableChanged() {
    if (m_pending) return;
    if (detail::postPriority(m_realm, this, [this] { runPosted(); })) m_pending = true;
}

void ObservableMonitor::runPosted() {
    // stop() or a direct evaluate() since the post cleared the mark: this run is absorbed.
    if (m_pending) evaluate();
}

void ObservableMonitor::evaluate() {
    m_pending = false;
    detail::unsubscribe(m_observed, this);
    bool* const outer = m_deathFlag;
    bool died = false;
    m_deathFlag = &died;
    QSharedPointer<ReadSet> set;
    try {
        set = ObservableTracker::track([this] { m_callback(); });
    } catch (...) {
        // The flag must not keep pointing into this frame.
        if (!died)
            m_deathFlag = outer;
        else if (outer)
            *outer = true;
        throw;
    }
    if (died) {
        if (outer) *outer = true;
        return;
    }
    {
        // Releasing the old set may release the last handle of something that owns this monitor.
        QSharedPointer<ReadSet> old;
        old.swap(m_observed);
        old.reset();
    }
    if (died) {
        if (outer) *outer = true;
        return;
    }
    m_deathFlag = outer;
    m_observed = set;
    if (!m_observed)
        Log::write("ObservableMonitor", 129, 2, QStringLiteral("m_observedList is null! This shouldn't happen."));
    detail::subscribe(m_observed, this);
}

void ObservableMonitor::stop() {
    m_pending = false;
    detail::unsubscribe(m_observed, this);
    m_observed.reset();
}

}  // namespace iface
