#include "pav/SparseApiMultiplexer.h"

namespace pav {

namespace {

struct Route {
    const char* message;
    void (SparseApiHandler::*operation)(iface::JsonReaderNode);
};

const Route st_routes[] = {
    {"sparseElements", &SparseApiHandler::sparseElements},
    {"sparseChunk", &SparseApiHandler::sparseChunk},
    {"sparseChange", &SparseApiHandler::sparseChange},
};

}  // namespace

SparseApiMultiplexer::SparseApiMultiplexer(QSharedPointer<JsonPipe> pipe) : m_pipe(std::move(pipe)) {
    for (const Route& route : st_routes)
        m_pipe->subscribe(this, QString::fromLatin1(route.message),
                          [this, route](QObject*, const iface::JsonReaderAttribute& message) {
                              m_handlers.route(message, route.operation, false);
                          });
}

SparseApiMultiplexer::~SparseApiMultiplexer() { m_pipe->unsubscribe(this); }

void SparseApiMultiplexer::registerHandler(const QString& type, const QString& id, SparseApiHandler* handler) {
    m_handlers.registerHandler(type, id, handler);
}

void SparseApiMultiplexer::unregisterHandler(SparseApiHandler* handler) { m_handlers.unregisterHandler(handler); }

}  // namespace pav
