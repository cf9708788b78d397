// The handlers of a multiplexer by list key ("type/id", "type/" for every id of the type). A handler
// unregistered while a message is routed is not called; registering under another key moves it.
#ifndef PAV_DETAIL_HANDLERTABLE_H
#define PAV_DETAIL_HANDLERTABLE_H

#include "iface/JsonReaderAttribute.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace pav::detail {

template <class Handler>
class HandlerTable {
public:
    using Operation = void (Handler::*)(iface::JsonReaderNode);

    void registerHandler(const QString& type, const QString& id, Handler* handler) {
        const QString key = type + QLatin1Char('/') + id;
        const auto previous = m_keyByHandler.constFind(handler);
        if (previous != m_keyByHandler.constEnd() && previous.value() != key) prv_drop(handler, previous.value());
        m_handlersByKey[key].append(handler);
        m_keyByHandler[handler] = key;
    }

    void unregisterHandler(Handler* handler) {
        const auto found = m_keyByHandler.find(handler);
        if (found == m_keyByHandler.end()) return;
        const QString key = found.value();
        m_keyByHandler.erase(found);
        prv_drop(handler, key);
    }

    // The value's "type" and "id" name the list; the handlers of that id run first, then, unless
    // exactOnly, those registered for every id of the type.
    void route(const iface::JsonReaderAttribute& message, Operation operation, bool exactOnly) const {
        const iface::JsonReaderNode value = message.toNode();
        QString id;
        QString type;
        iface::JsonReaderAttribute(value, "id").read(id);
        iface::JsonReaderAttribute(value, "type").read(type);
        prv_call(type + QLatin1Char('/') + id, value, operation);
        if (!id.isEmpty() && !exactOnly) prv_call(type + QLatin1Char('/'), value, operation);
    }

private:
    void prv_drop(Handler* handler, const QString& key) {
        const auto list = m_handlersByKey.find(key);
        if (list == m_handlersByKey.end()) return;
        list.value().removeAll(handler);
        if (list.value().isEmpty()) m_handlersByKey.erase(list);
    }

    void prv_call(const QString& key, const iface::JsonReaderNode& value, Operation operation) const {
        const QList<Handler*> handlers = m_handlersByKey.value(key);
        for (Handler* handler : handlers)
            if (m_keyByHandler.value(handler) == key) (handler->*operation)(value);
    }

    QMap<QString, QList<Handler*>> m_handlersByKey;
    QMap<Handler*, QString> m_keyByHandler;
};

}  // namespace pav::detail

#endif
