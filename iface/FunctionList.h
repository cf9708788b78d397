// Queued functors in posting order; entries of a destroyed context object drop out.
#ifndef IFACE_FUNCTIONLIST_H
#define IFACE_FUNCTIONLIST_H

#include "iface/DisposeFunctorAdapter.h"
#include "iface/QueuedFunctor.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>

namespace iface {

template <class Signature>
class FunctionList;

template <>
class FunctionList<void()> : public QObject {
public:
    using Entry = QSharedPointer<QueuedFunctor>;

    FunctionList();

    // Drops a functor without a context object or without a target.
    void add(const QueuedFunctor& functor);
    QList<Entry> take();
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }

private:
    void removeDestroyed(QObject* object);

    QList<Entry> m_entries;
    DisposeFunctorAdapter m_disposer;
};

}  // namespace iface

#endif
