#include "iface/QApplicationRealm.h"

#include <QtCore/QPointer>

namespace iface {

QApplicationRealm::QApplicationRealm() {
    QObject::connect(this, &QApplicationRealm::itemQueued, this, &QApplicationRealm::execute, Qt::QueuedConnection);
}

void QApplicationRealm::post(const QueuedFunctor& functor) {
    m_queue.post(functor);
    schedule();
}

void QApplicationRealm::postPriority(const QueuedFunctor& functor) {
    m_queue.postPriority(functor);
    schedule();
}

void QApplicationRealm::schedule() {
    if (m_executeScheduled) return;
    m_executeScheduled = true;
    emit itemQueued();
}

void QApplicationRealm::execute() {
    QPointer<QApplicationRealm> self(this);
    m_queue.execute();
    if (self) m_executeScheduled = false;
}

}  // namespace iface
