// The one road of the UI's requests to a service: each pipe holds one, and a request leaves the UI
// only through its send. Requests are made here too, so that every one starts the same way. Each
// is the user's (a tap of theirs made it) or pav's own (a marker cleared, the window's state): the
// service's error for one of pav's own is not the user's to hear of.
#ifndef PAV_REQUESTS_H
#define PAV_REQUESTS_H

#include "pav/JsonWriter.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace pav {

class JsonPipe;

// Text members of a request, in the order written.
using RequestTexts = std::initializer_list<std::pair<const char*, QString>>;

// A request's name, only ever a literal where the request is made, so that scripts/check-requests
// can read every name the UI writes and find the service that handles it.
class RequestName {
public:
    template <std::size_t N>
    constexpr RequestName(const char (&name)[N]) : m_name(name) {}  // NOLINT: a literal converts
    constexpr const char* text() const { return m_name; }

private:
    const char* m_name;
};

class Requests {
public:
    explicit Requests(JsonPipe& pipe) : m_pipe(pipe) { m_clock.start(); }
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // A new request named after its message: an object, or by type an array or null.
    static QSharedPointer<JsonWriter> make(RequestName name, int type = JsonWriter::Object);
    // An object request with its text members.
    static QSharedPointer<JsonWriter> make(RequestName name, RequestTexts texts);

    // Finishes the request and writes it on the pipe at once: the user's.
    void send(const QSharedPointer<JsonWriter>& request) const;
    // make(name, texts), sent.
    void send(RequestName name, RequestTexts texts) const;
    // The same for pav's own requests.
    void sendOwn(const QSharedPointer<JsonWriter>& request) const;
    void sendOwn(RequestName name, RequestTexts texts) const;

    // Whether the request of that name a service's error answers was pav's own: the service
    // answers in order, so the oldest of the name sent within st_answeredWithinMs.
    bool answeredOwn(const QString& name) const;
    static constexpr qint64 st_answeredWithinMs = 3000;

private:
    struct Sent {
        qint64 atMs;
        bool own;
    };
    void prv_send(const QSharedPointer<JsonWriter>& request, bool own) const;

    JsonPipe& m_pipe;
    // By name, the requests sent within st_answeredWithinMs, oldest first.
    mutable QHash<QString, QList<Sent>> m_sent;
    QElapsedTimer m_clock;
};

}  // namespace pav

#endif
