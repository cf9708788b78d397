// The one road of the UI's requests to a service: each pipe holds one, and a request leaves the UI
// only through its send. Requests are made here too, so that every one starts the same way.
#ifndef PAV_REQUESTS_H
#define PAV_REQUESTS_H

#include "pav/JsonWriter.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <initializer_list>
#include <utility>

namespace pav {

class JsonPipe;

// Text members of a request, in the order written.
using RequestTexts = std::initializer_list<std::pair<const char*, QString>>;

class Requests {
public:
    explicit Requests(JsonPipe& pipe) : m_pipe(pipe) {}
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // A new request named after its message: an object, or by type an array or null.
    static QSharedPointer<JsonWriter> make(const QString& name, int type = JsonWriter::Object);
    static QSharedPointer<JsonWriter> make(const char* name, int type = JsonWriter::Object);
    // An object request with its text members.
    static QSharedPointer<JsonWriter> make(const char* name, RequestTexts texts);

    // Finishes the request and writes it on the pipe at once.
    void send(const QSharedPointer<JsonWriter>& request) const;
    // make(name, texts), sent.
    void send(const char* name, RequestTexts texts) const;

private:
    JsonPipe& m_pipe;
};

}  // namespace pav

#endif
