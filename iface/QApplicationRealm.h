// The realm of a thread with a Qt event loop: one execute() queued per burst of posts.
#ifndef IFACE_QAPPLICATIONREALM_H
#define IFACE_QAPPLICATIONREALM_H

#include "iface/EventQueue.h"

namespace iface {

class QApplicationRealm : public QObject, public Realm {
    Q_OBJECT
    Q_INTERFACES(iface::Realm)
public:
    QApplicationRealm();

    void post(const QueuedFunctor& functor) override;
    void postPriority(const QueuedFunctor& functor) override;

signals:
    void itemQueued();

public slots:
    void execute();

private:
    void schedule();

    bool m_executeScheduled = false;
    EventQueue m_queue;
};

}  // namespace iface

#endif
