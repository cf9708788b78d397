#include "pav/JsonStream.h"

#include "pav/JsonPipe.h"
#include "pav/JsonWriter.h"
#include "pav/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <cstdlib>

namespace pav {

JsonStream::JsonStream(const QSharedPointer<JsonPipe>& pipe) : m_pipe(pipe) {
    m_pipe->subscribe(this, QStringLiteral("stream"),
                      [this](QObject*, const iface::JsonReaderAttribute& message) { prv_chunk(message.toNode()); });
    m_pipe->subscribe(this, QStringLiteral("streamError"),
                      [this](QObject*, const iface::JsonReaderAttribute& message) { prv_error(message.toNode()); });
    m_pipe->subscribe(this, QLatin1String(resynchMessage),
                      [this](QObject*, const iface::JsonReaderAttribute&) { prv_resynchronize(); });
}

JsonStream::~JsonStream() { m_pipe->unsubscribe(this); }

QString JsonStream::newStreamId() const {
    const QString prefix = QString::number(QCoreApplication::applicationPid()) + QLatin1Char(':');
    QString id;
    do {
        id = prefix + QString::number(std::rand());
    } while (m_streams.contains(id));
    return id;
}

void JsonStream::expect(const QString& id, const Callback& callback, const void* owner) {
    Pending& pending = m_streams[id];
    pending = Pending();
    pending.owner = owner;
    pending.callback = callback;
    prv_startIdle(id, pending);
}

void JsonStream::cancel(const QString& id) { m_streams.remove(id); }

void JsonStream::cancelOwner(const void* owner) {
    for (auto it = m_streams.begin(); it != m_streams.end();) it = it->owner == owner ? m_streams.erase(it) : it + 1;
}

QStringList JsonStream::pendingIds() const { return m_streams.keys(); }

void JsonStream::sendStream(const QString& id, const QByteArray& data) {
    const QString text = QString::fromLatin1(data.toBase64());
    for (int at = 0; at < text.size(); at += sendChunkSize) {
        const QSharedPointer<JsonWriter> message = Requests::make("stream");
        message->addAttribute(QStringLiteral("id"), id);
        message->addAttribute(QStringLiteral("value"), text.mid(at, sendChunkSize));
        if (at + sendChunkSize >= text.size()) message->addAttribute(QStringLiteral("last"), true);
        m_pipe->requests().send(message);
    }
}

void JsonStream::prv_chunk(const iface::JsonReaderNode& value) {
    QString id;
    QString text;
    bool last = false;
    iface::JsonReaderAttribute(value, "id").read(id);
    iface::JsonReaderAttribute(value, "value").read(text);
    iface::JsonReaderAttribute(value, "last").read(last);
    const auto found = m_streams.find(id);
    if (found == m_streams.end()) return;
    const QByteArray data = QByteArray::fromBase64(text.toLatin1());
    Pending& pending = found.value();
    if (pending.size + data.size() > m_maxSize) {
        PAV_LOG(2) << "Stream " << id << " passed " << m_maxSize << " bytes; ended";
        prv_end(id, Error);
        return;
    }
    pending.chunks.append(data);
    pending.size += data.size();
    if (last) {
        prv_end(id, Complete);
        return;
    }
    prv_startIdle(id, pending);
}

void JsonStream::prv_error(const iface::JsonReaderNode& value) {
    QString id;
    iface::JsonReaderAttribute(value, "id").read(id);
    if (m_streams.contains(id)) prv_end(id, Error);
}

void JsonStream::prv_resynchronize() {
    const QMap<QString, Pending> ended = m_streams;
    m_streams.clear();
    for (auto it = ended.constBegin(); it != ended.constEnd(); ++it) prv_call(it.key(), it.value(), Interrupted);
}

void JsonStream::prv_end(const QString& id, int status) {
    const Pending pending = m_streams.take(id);
    prv_call(id, pending, status);
}

void JsonStream::prv_startIdle(const QString& id, Pending& pending) {
    if (!pending.idle) {
        pending.idle.reset(new QTimer);
        pending.idle->setSingleShot(true);
        QTimer* const timer = pending.idle.data();
        QObject::connect(timer, &QTimer::timeout, this, [this, id, timer] {
            const auto found = m_streams.constFind(id);
            if (found == m_streams.constEnd() || found->idle.data() != timer) return;
            PAV_LOG(2) << "Stream " << id << " got no chunk for " << m_idleTimeoutMs << " ms; interrupted";
            prv_end(id, Interrupted);
        });
    }
    pending.idle->start(m_idleTimeoutMs);
}

void JsonStream::prv_call(const QString& id, const Pending& pending, int status) {
    if (!pending.callback.receiver || !pending.callback.function) return;
    QByteArray data;
    data.reserve(static_cast<int>(pending.size));
    for (const QByteArray& chunk : pending.chunks) data.append(chunk);
    pending.callback.function(id, data, status);
}

}  // namespace pav
