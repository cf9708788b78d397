// Routes one pipe's list messages to the mirrors registered for their list type and id.
#ifndef PAV_LISTAPIMULTIPLEXER_H
#define PAV_LISTAPIMULTIPLEXER_H

#include "pav/JsonPipe.h"
#include "pav/ListApiHandler.h"
#include "pav/detail/HandlerTable.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pav {

class ListApiMultiplexer : public QObject {
    Q_OBJECT
public:
    // Subscribes to the list messages on the pipe.
    explicit ListApiMultiplexer(QSharedPointer<JsonPipe> pipe);
    ~ListApiMultiplexer() override;

    // An empty id registers for every id of the type. The multiplexer does not own the handler,
    // which unregisters before it goes.
    void registerHandler(const QString& type, const QString& id, ListApiHandler* handler);
    void unregisterHandler(ListApiHandler* handler);
    QSharedPointer<JsonPipe> pipe() const { return m_pipe; }
    // The pipe's one road for requests.
    const Requests& requests() const { return m_pipe->requests(); }

private:
    QSharedPointer<JsonPipe> m_pipe;
    detail::HandlerTable<ListApiHandler> m_handlers;
};

}  // namespace pav

#endif
