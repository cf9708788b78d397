// Test helper: a pipe for the live collections' tables. Messages are fed as the service would write
// them (decoded and dispatched by the pipe, routed by its multiplexers); what the collections send
// is kept as text instead of written, and every text must parse with Python's json module.
#ifndef PAV_JSONAPI_TESTS_LISTPIPE_H
#define PAV_JSONAPI_TESTS_LISTPIPE_H

#include "ScriptedDaemon.h"
#include "iface/tests/support.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/PPSManager.h"
#include "pav/SparseApiMultiplexer.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace pav::test {

class SendCapture : public PPSManager {
public:
    SendCapture() : PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048") {}
    void writeEncoded(const QByteArray& dat) override { sent << JsonWriter::jsonOf(dat); }
    QStringList sent;
};

// Every request text of the program's pipes is handed in here; at the program's end all of them
// must parse with Python's json module (one interpreter for all: it starts slowly).
void noteRequestTexts(const QStringList& texts);

class ListPipe {
public:
    ListPipe()
        : m_pipe(new SendCapture),
          m_connection(m_daemon.connection(1)),
          lists(new ListApiMultiplexer(m_pipe)),
          sparse(new SparseApiMultiplexer(m_pipe)) {}
    ~ListPipe() { noteRequestTexts(m_pipe->sent); }

    void deliver(const QString& json) { m_daemon.deliver(m_connection, *m_pipe, "pav", "pav", json); }
    void resynch() { deliver(QStringLiteral("{\"__RESYNCH__\":{}}")); }
    // What was sent since the last call, once the realm ran.
    QStringList takeSent() {
        iface::testing::turnLoop();
        const QStringList out = m_pipe->sent.mid(m_taken);
        m_taken = m_pipe->sent.size();
        return out;
    }

private:
    ScriptedDaemon m_daemon;
    QSharedPointer<SendCapture> m_pipe;
    // The daemon's end of the pipe's connection.
    int m_connection;
    int m_taken = 0;

public:
    QSharedPointer<ListApiMultiplexer> lists;
    QSharedPointer<SparseApiMultiplexer> sparse;
};

}  // namespace pav::test

#endif
