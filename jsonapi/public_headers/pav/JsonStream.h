// Binary data the core streams to the UI (avatars, application images): the requester makes a
// stream id, says what to call with it, and sends its own request naming the id; the "stream"
// chunks (base64) are collected and the joined bytes handed over once, with a status. A stream
// also ends when the pipe resynchronises, when no chunk came for a while, or when it grows past a
// size limit. UI thread only.
#ifndef PAV_JSONSTREAM_H
#define PAV_JSONSTREAM_H

#include "iface/JsonReaderAttribute.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

class QTimer;

namespace pav {

class JsonPipe;

class JsonStream : public QObject {
public:
    enum Status { Complete = 0, Error = 1, Interrupted = 2 };
    using Function = boost::function<void(QString id, QByteArray data, int status)>;

    // Called only while its receiver lives.
    struct Callback {
        QPointer<QObject> receiver;
        Function function;
    };

    // Base64 characters per outgoing "stream" message.
    static const int sendChunkSize = 20480;

    explicit JsonStream(const QSharedPointer<JsonPipe>& pipe);
    ~JsonStream() override;
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    // The pipe whose streams this reads; requests that name a stream id go out on it.
    QSharedPointer<JsonPipe> pipe() const { return m_pipe; }
    // "<pid>:<rand()>", not used by a pending stream.
    QString newStreamId() const;
    // Waits for the stream; an entry with the same id is replaced. owner only groups streams for
    // cancelOwner.
    void expect(const QString& id, const Callback& callback, const void* owner);
    // Forget the stream(s) without calling back.
    void cancel(const QString& id);
    void cancelOwner(const void* owner);
    // In id order.
    QStringList pendingIds() const;

    // Sends data to the core as "stream" messages of sendChunkSize base64 characters, the last one
    // marked; empty data sends nothing.
    void sendStream(const QString& id, const QByteArray& data);

    // A stream without a chunk for this long ends Interrupted (60 s).
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    // A stream whose data passes this many bytes ends with Error (16 MiB); later chunks are dropped.
    void setMaxSize(qint64 bytes) { m_maxSize = bytes; }

private:
    struct Pending {
        const void* owner = nullptr;
        Callback callback;
        QList<QByteArray> chunks;
        qint64 size = 0;
        // Restarted by every chunk.
        QSharedPointer<QTimer> idle;
    };

    void prv_chunk(const iface::JsonReaderNode& value);
    void prv_error(const iface::JsonReaderNode& value);
    void prv_resynchronize();
    // Removes the stream and calls back with what it collected.
    void prv_end(const QString& id, int status);
    void prv_startIdle(const QString& id, Pending& pending);
    static void prv_call(const QString& id, const Pending& pending, int status);

    QSharedPointer<JsonPipe> m_pipe;
    QMap<QString, Pending> m_streams;
    int m_idleTimeoutMs = 60000;
    qint64 m_maxSize = 16 * 1024 * 1024;
};

}  // namespace pav

#endif
