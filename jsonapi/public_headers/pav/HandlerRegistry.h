// The handlers of a pipe by message name. Handlers may subscribe, unsubscribe or be destroyed while a
// message is dispatched: the walk goes over a copy, new handlers hear the next message, and handlers
// gone meanwhile are skipped.
#ifndef PAV_HANDLERREGISTRY_H
#define PAV_HANDLERREGISTRY_H

#include "pav/JsonPipe.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace pav {

class HandlerRegistry {
public:
    void subscribe(QObject* receiver, const QString& name, const JsonPipe::Handler& handler);
    // The receiver's handlers, and those of destroyed receivers on the same names.
    void unsubscribe(QObject* receiver);
    // The name's handlers in subscription order, then the catch-all ("") handlers.
    void dispatch(const QString& name, const iface::JsonReaderAttribute& attribute);

private:
    struct Entry {
        QPointer<QObject> receiver;
        // The key of m_receiverNames, kept for cleaning up after a destroyed receiver.
        QObject* key;
        JsonPipe::Handler handler;
        bool removed = false;
    };
    using EntryRef = QSharedPointer<Entry>;

    void prv_run(const QString& name, const iface::JsonReaderAttribute& attribute);
    void prv_remove(const QString& name, const EntryRef& entry);

    QMap<QString, QList<EntryRef>> m_handlers;
    QHash<QObject*, QStringList> m_receiverNames;
};

}  // namespace pav

#endif
