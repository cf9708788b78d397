#include "iface/FunctionList.h"

namespace iface {

FunctionList<void()>::FunctionList() : m_disposer([this](QObject* object) { removeDestroyed(object); }) {}

void FunctionList<void()>::add(const QueuedFunctor& functor) {
    if (!functor.context || !functor.functor) return;
    QObject::connect(functor.context.data(), &QObject::destroyed, &m_disposer, &DisposeFunctorAdapter::handleDestroyed,
                     Qt::UniqueConnection);
    m_entries.append(Entry(new QueuedFunctor(functor)));
}

QList<FunctionList<void()>::Entry> FunctionList<void()>::take() {
    QList<Entry> taken;
    taken.swap(m_entries);
    return taken;
}

void FunctionList<void()>::removeDestroyed(QObject* object) {
    // By the time destroyed() is emitted the guards of the dying object already read null.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        QObject* context = m_entries[i]->context.data();
        if (!context || context == object) m_entries.removeAt(i);
    }
}

}  // namespace iface
