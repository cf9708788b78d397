// The one road of the UI's requests to a service: each pipe holds one, and a request leaves the UI
// only through its send. Requests are made here too, so that every one starts the same way. Each
// is the user's (a tap of theirs made it) or pav's own (a marker cleared, the window's state): the
// service's error for one of pav's own is not the user's to hear of, and its cookie tells it.
#ifndef PAV_REQUESTS_H
#define PAV_REQUESTS_H

#include "pav/JsonWriter.h"

#include <QtCore/QSet>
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
    explicit Requests(JsonPipe& pipe) : m_pipe(pipe) {}
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // A new request named after its message: an object, or by type an array or null.
    static QSharedPointer<JsonWriter> make(RequestName name, int type = JsonWriter::Object);
    // An object request with its text members.
    static QSharedPointer<JsonWriter> make(RequestName name, RequestTexts texts);

    // Finishes the request and writes it on the pipe at once: the user's.
    void send(const QSharedPointer<JsonWriter>& request) const;
    // The user's words (a text, the chat it goes to): a request that the pipe can't write now is
    // kept until it is written, however the UI ends meanwhile.
    void sendKept(const QSharedPointer<JsonWriter>& request) const;
    void sendKept(RequestName name, RequestTexts texts) const;
    // make(name, texts), sent.
    void send(RequestName name, RequestTexts texts) const;
    // The same for pav's own requests: an object request carries st_ownCookie, which a service's
    // error for it names.
    void sendOwn(const QSharedPointer<JsonWriter>& request) const;
    void sendOwn(RequestName name, RequestTexts texts) const;

    // Whether the request that a service's error answers (its name and the cookie it names) was
    // pav's own: its cookie says so, or, for a request without members, its name is one that pav
    // alone has sent. However late the answer comes.
    bool answeredOwn(const QString& name, const QString& cookie) const;
    static constexpr const char* st_ownCookie = "pavOwn";

private:
    void prv_send(const QSharedPointer<JsonWriter>& request, bool own, bool kept = false) const;

    JsonPipe& m_pipe;
    // The names of pav's own requests without members, and those of the user's requests.
    mutable QSet<QString> m_ownBare;
    mutable QSet<QString> m_users;
};

}  // namespace pav

#endif
