#include "iface/ObservableTracker.h"

#include "iface/Log.h"

#include <QtCore/QString>

namespace iface::ObservableTracker {

namespace {

thread_local QSharedPointer<ReadSet> t_current;

// Puts the remembered set back even when the functor throws, so the thread's state stays sound.
class Restore {
public:
    explicit Restore(QSharedPointer<ReadSet> saved) : m_saved(std::move(saved)) {}
    ~Restore() { t_current = m_saved; }

private:
    QSharedPointer<ReadSet> m_saved;
};

void checkSet(const QSharedPointer<ReadSet>& set, int line) {
    if (!set) Log::write("ObservableTracker", line, 2, QStringLiteral("ObservableSet is null!"));
}

}  // namespace

void noteRead(Observable* observable) {
    if (t_current && observable) t_current->insert(ObservableRef(observable));
}

bool tracking() { return !t_current.isNull(); }

QSharedPointer<ReadSet> track(const std::function<void()>& functor) {
    QSharedPointer<ReadSet> set(new ReadSet);
    {
        Restore restore(t_current);
        t_current = set;
        checkSet(set, 82);
        functor();
        checkSet(set, 88);
    }
    checkSet(set, 94);
    return set;
}

void runUntracked(const std::function<void()>& functor) {
    Restore restore(t_current);
    t_current.reset();
    functor();
}

}  // namespace iface::ObservableTracker
