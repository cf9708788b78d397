// Two queues of a realm and the order in which they are drained.
#ifndef IFACE_EVENTQUEUE_H
#define IFACE_EVENTQUEUE_H

#include "iface/FunctionList.h"
#include "iface/Realm.h"

namespace iface {

class EventQueue : public Realm {
public:
    void post(const QueuedFunctor& functor) override { m_normal.add(functor); }
    void postPriority(const QueuedFunctor& functor) override { m_priority.add(functor); }

    // Every priority functor posted so far runs before each ordinary one; returns when both are
    // empty. A functor that throws is logged and the run goes on.
    void execute();

private:
    FunctionList<void()> m_normal;
    FunctionList<void()> m_priority;
};

}  // namespace iface

#endif
