// Routes one pipe's sparse-list messages to the mirrors registered for their list type and id.
#ifndef PAV_SPARSEAPIMULTIPLEXER_H
#define PAV_SPARSEAPIMULTIPLEXER_H

#include "pav/JsonPipe.h"
#include "pav/SparseApiHandler.h"
#include "pav/detail/HandlerTable.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pav {

class SparseApiMultiplexer : public QObject {
    Q_OBJECT
public:
    explicit SparseApiMultiplexer(QSharedPointer<JsonPipe> pipe);
    ~SparseApiMultiplexer() override;

    void registerHandler(const QString& type, const QString& id, SparseApiHandler* handler);
    void unregisterHandler(SparseApiHandler* handler);
    QSharedPointer<JsonPipe> pipe() const { return m_pipe; }

private:
    QSharedPointer<JsonPipe> m_pipe;
    detail::HandlerTable<SparseApiHandler> m_handlers;
};

}  // namespace pav

#endif
