// The pipe to one service over its PPS server object: reads each change the service writes for this
// client and dispatches it by message name, writes each message as one PPS write, reopens the object
// with a growing delay when it goes away, and after every reopen dispatches "__RESYNCH__". A write
// the socket has no room for (the service reads slowly) waits, with those after it, until it has;
// what waits when the connection goes (or is written while it is away) is written on the next one,
// in order, before anything else.
//
// With a file to keep them in (keepIn), the user's kept requests that wait (sendKept) outlive the
// pipe: each is written to the file as it starts to wait, with a token ("once") the service takes
// it by once, and marked written once written; the next pipe on the file writes those left first,
// in order, before anything else.
#ifndef PAV_PPSMANAGER_H
#define PAV_PPSMANAGER_H

#include "pav/HandlerRegistry.h"
#include "pav/JsonPipe.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <deque>
#include <string>
#include <vector>

namespace pav {

class PPSManager : public QObject, public JsonPipe {
    Q_OBJECT
public:
    // path "/pps/services/pavcore/pav", name "pav" (its last component), pipe name (the "msg" of each
    // write), suffix "?backlog=2048". The zeld of $ZEL_RUNTIME_DIR now serves every later reopen.
    // Connects at once; a failed open only schedules a retry.
    PPSManager(const QString& path, const QString& name, const QString& pipeName, const QString& suffix);
    ~PPSManager() override;

    // Writes one message: this pipe's message line, then the "dat" line as it is, in one PPS write;
    // it waits, in order, while earlier ones do.
    virtual void writeEncoded(const QByteArray& dat);
    Connected connected() override { return m_connected; }
    void subscribe(QObject* receiver, const QString& name, const Handler& handler) override;
    void unsubscribe(QObject* receiver) override;

    // The file the kept requests that wait live in (its folder made when missing): what an earlier
    // pipe on it left goes first. Before the pipe writes anything.
    void keepIn(const QString& file);

    // Tests: retry timers run this many times faster than the delays the log names.
    static void setRetrySpeedUp(int factor);

public slots:
    // Reads and handles one change.
    void fileHasChanged();
    void reconnect();
    // The socket has room: the writes that waited go, in order.
    void writeWaiting();

protected:
    // The request's encoded "dat" line goes out as the writer made it: never read back as text.
    void send(QSharedPointer<JsonWriter> message) override;
    void sendKept(QSharedPointer<JsonWriter> message) override;

private:
    void prv_connect();
    void prv_scheduleRetry();
    void prv_close();
    // The object went away: closed, and a reopen scheduled.
    void prv_gone();
    void prv_decode(const char* text, int size, const QString& prefix);
    void prv_broadcastResynch(const QString& objectKey);
    void prv_encodingFailed(int code);
    // A row of refused writes ended: its count, when it held more than the one logged.
    void prv_endRefusals();
    // Sends one write without waiting: written (or refused for good), no room for it now, or the
    // connection went (closed, and a reopen scheduled).
    enum class Write { Done, NoRoom, Gone };
    Write prv_sendNow(const char* data, std::size_t size);
    // Watches the socket for room while writes wait.
    void prv_watchWritable();
    // A write that could not go now waits; a kept one (number not 0) is in the file first.
    void prv_wait(const QByteArray& frame, quint64 kept);
    // The kept file's records: a request that waits, and its being written.
    bool prv_record(const QByteArray& record, bool sync);
    void prv_publishKept();

    HandlerRegistry m_registry;
    int m_fd = -1;
    QString m_name;
    QString m_path;
    QString m_suffix;
    QString m_pipeName;
    // "msg::" and the pipe name: the first line of every write.
    QByteArray m_messageLine;
    // One byte more than the largest change, for the decoder's terminating NUL.
    std::vector<char> m_buffer;
    Connected m_connected;
    int m_retryDelay = 200;
    // Writes the daemon refused since the service last wrote.
    int m_refused = 0;
    // A child: one dropped while it reports goes later, with the pipe at the latest.
    QPointer<QSocketNotifier> m_notifier;
    // Whole writes the socket had no room for, oldest first, kept across a reopen. The writer is a
    // person and the lists they show: they grow only while the service reads nothing or the
    // connection is away.
    struct Waiting {
        QByteArray frame;
        // Its number in the kept file; 0: kept nowhere.
        quint64 kept = 0;
    };
    std::deque<Waiting> m_waiting;
    // The kept file; empty: requests are kept in memory only.
    QString m_keptFile;
    quint64 m_nextKept = 1;
    // Writes that waited since the socket last had room for all.
    int m_waited = 0;
    QPointer<QSocketNotifier> m_writable;
    QTimer m_retryTimer;
    // The runtime folder of the zeld this pipe talks to.
    std::string m_folder;
};

}  // namespace pav

#endif
