#include "pav/HandlerRegistry.h"

namespace pav {

void HandlerRegistry::subscribe(QObject* receiver, const QString& name, const JsonPipe::Handler& handler) {
    EntryRef entry(new Entry{QPointer<QObject>(receiver), receiver, handler});
    m_handlers[name].append(entry);
    m_receiverNames[receiver].append(name);
}

void HandlerRegistry::unsubscribe(QObject* receiver) {
    const auto names = m_receiverNames.find(receiver);
    if (names == m_receiverNames.end()) return;
    const QStringList listed = names.value();
    m_receiverNames.erase(names);
    for (const QString& name : listed) {
        const auto found = m_handlers.find(name);
        if (found == m_handlers.end()) continue;
        const QList<EntryRef> entries = found.value();
        for (const EntryRef& entry : entries)
            if (entry->key == receiver || !entry->receiver) prv_remove(name, entry);
    }
}

void HandlerRegistry::dispatch(const QString& name, const iface::JsonReaderAttribute& attribute) {
    if (!name.isEmpty()) prv_run(name, attribute);
    prv_run(QString(), attribute);
}

void HandlerRegistry::prv_run(const QString& name, const iface::JsonReaderAttribute& attribute) {
    const auto found = m_handlers.constFind(name);
    if (found == m_handlers.constEnd()) return;
    const QList<EntryRef> entries = found.value();
    for (const EntryRef& entry : entries) {
        if (entry->removed) continue;
        if (!entry->receiver) {
            prv_remove(name, entry);
            continue;
        }
        entry->handler(entry->receiver.data(), attribute);
    }
}

void HandlerRegistry::prv_remove(const QString& name, const EntryRef& entry) {
    if (entry->removed) return;
    entry->removed = true;
    m_handlers[name].removeOne(entry);
    // A destroyed receiver never unsubscribes: its names go with its last handler.
    const auto names = m_receiverNames.find(entry->key);
    if (names == m_receiverNames.end()) return;
    names.value().removeOne(name);
    if (names.value().isEmpty()) m_receiverNames.erase(names);
}

}  // namespace pav
