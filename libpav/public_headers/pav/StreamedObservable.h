// A value that a service streams as bytes: whenever the key's version text changes, a request for
// the bytes waits its turn in the stream queue, the answer arrives through the JSON stream, and
// the converted bytes become the value. One request at a time: a version change meanwhile is
// fetched once the running stream ended. UI thread only.
#ifndef PAV_STREAMEDOBSERVABLE_H
#define PAV_STREAMEDOBSERVABLE_H

#include "iface/ObservableMonitor.h"
#include "iface/ObservableValueImpl.h"
#include "pav/JsonStream.h"
#include "pav/StreamQueue.h"
#include "pav/StreamResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pav {

template <class T>
class StreamedObservable : public iface::ObservableValueImpl<T> {
public:
    using Converter = boost::function<T(QByteArray)>;
    // Sends the request for the key's bytes and answers its stream id.
    using Request = boost::function<QString()>;
    // The key's version text, read tracked; empty when there is nothing to fetch.
    using Version = boost::function<QString()>;

    StreamedObservable(QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue, Converter converter,
                       Request request, Version version, const T& defaultValue)
        : iface::ObservableValueImpl<T>(defaultValue),
          m_stream(std::move(stream)),
          m_queue(std::move(queue)),
          m_converter(std::move(converter)),
          m_request(std::move(request)),
          m_version(std::move(version)),
          m_defaultValue(defaultValue) {
        m_monitor = new iface::ObservableMonitor([this] { checkVersion(); }, this, QString(), false);
        m_monitor->evaluate();
    }
    ~StreamedObservable() override {
        if (m_ticket != -1) m_queue->remove(m_ticket);
        if (!m_streamId.isEmpty()) {
            m_stream->cancel(m_streamId);
            m_queue->next();
        }
    }
    StreamedObservable(const StreamedObservable&) = delete;
    StreamedObservable& operator=(const StreamedObservable&) = delete;

    QString className() const override { return QStringLiteral("StreamedObservable"); }
    T value() const { return this->m_value; }
    const QString& streamId() const { return m_streamId; }
    bool busy() const { return m_busy; }

    void checkVersion() {
        const QString version = m_version();
        if (version == m_wantedVersion) return;
        m_wantedVersion = version;
        queueRequest();
    }
    void queueRequest() {
        if (m_busy) return;
        m_busy = true;
        QPointer<QObject> alive(this);
        m_ticket = m_queue->enqueue([this, alive] {
            if (alive) sendRequest();
        });
    }
    void sendRequest() {
        m_ticket = -1;
        m_requestedVersion = m_wantedVersion;
        m_streamId = m_request();
        // The stream calls back only while this observable lives.
        m_stream->expect(m_streamId,
                         JsonStream::Callback{this, [this](QString id, QByteArray bytes,
                                                           int result) { handleStream(id, bytes, result); }},
                         this);
    }
    void handleStream(const QString&, const QByteArray& bytes, int result) {
        const QExplicitlySharedDataPointer<StreamedObservable> hold(this);
        m_busy = false;
        m_streamId.clear();
        if (result == StreamResult::Resync) {
            queueRequest();
        } else if (m_wantedVersion == m_requestedVersion) {
            this->setValue(result == StreamResult::Error ? m_defaultValue : m_converter(bytes));
        } else {
            // The version moved on while the stream ran: these bytes are stale.
            queueRequest();
        }
        m_queue->next();
    }

private:
    QSharedPointer<JsonStream> m_stream;
    QSharedPointer<StreamQueue> m_queue;
    Converter m_converter;
    Request m_request;
    Version m_version;
    QString m_streamId;
    QString m_wantedVersion;
    QString m_requestedVersion;
    bool m_busy = false;
    int m_ticket = -1;
    T m_defaultValue;
    iface::ObservableMonitor* m_monitor = nullptr;
};

}  // namespace pav

#endif
