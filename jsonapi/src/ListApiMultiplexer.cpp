#include "pav/ListApiMultiplexer.h"

namespace pav {

namespace {

struct Route {
    const char* message;
    void (ListApiHandler::*operation)(iface::JsonReaderNode);
    // A whole-list reply for one id goes to the handlers of that id alone.
    bool exactOnly;
};

const Route st_routes[] = {
    {"listAdd", &ListApiHandler::listAdd, false},           {"listAll", &ListApiHandler::listAll, true},
    {"listChange", &ListApiHandler::listChange, false},     {"listChunk", &ListApiHandler::listChunk, false},
    {"listElements", &ListApiHandler::listElements, false}, {"listRemove", &ListApiHandler::listRemove, false},
};

}  // namespace

ListApiMultiplexer::ListApiMultiplexer(QSharedPointer<JsonPipe> pipe) : m_pipe(std::move(pipe)) {
    for (const Route& route : st_routes)
        m_pipe->subscribe(this, QString::fromLatin1(route.message),
                          [this, route](QObject*, const iface::JsonReaderAttribute& message) {
                              m_handlers.route(message, route.operation, route.exactOnly);
                          });
}

ListApiMultiplexer::~ListApiMultiplexer() { m_pipe->unsubscribe(this); }

void ListApiMultiplexer::registerHandler(const QString& type, const QString& id, ListApiHandler* handler) {
    m_handlers.registerHandler(type, id, handler);
}

void ListApiMultiplexer::unregisterHandler(ListApiHandler* handler) { m_handlers.unregisterHandler(handler); }

}  // namespace pav
