// The UI's message pipe to one service: handlers subscribe to incoming message names, requests go
// out through the pipe's requests, and the connection state is observable. UI thread only.
#ifndef PAV_JSONPIPE_H
#define PAV_JSONPIPE_H

#include "iface/JsonReaderAttribute.h"
#include "iface/WritableObservableValue.h"
#include "pav/Requests.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

class QObject;

namespace pav {

// The local message of a resynchronisation: every mirror of service data asks for it again.
constexpr char resynchMessage[] = "__RESYNCH__";

class JsonPipe {
public:
    // Called with the receiver as subscribed and the message's member inside "dat"; both the
    // attribute and what it reads live only for the call.
    using Handler = boost::function<void(QObject*, iface::JsonReaderAttribute)>;
    using Connected = iface::WritableObservableValue<bool>::Handle;
    // The JSON of the user's requests kept while they wait to be written (Requests::sendKept),
    // oldest first; those an earlier run of the UI left come first.
    using Kept = iface::WritableObservableValue<QStringList>::Handle;

    JsonPipe() : m_requests(*this), m_kept(iface::WritableObservableValue<QStringList>::create()) {}
    virtual ~JsonPipe() = default;
    JsonPipe(const JsonPipe&) = delete;
    JsonPipe& operator=(const JsonPipe&) = delete;
    // "" subscribes to every message; subscribing twice registers two handlers.
    virtual void subscribe(QObject* receiver, const QString& name, const Handler& handler) = 0;
    // Every handler of the receiver goes.
    virtual void unsubscribe(QObject* receiver) = 0;
    virtual Connected connected() = 0;
    // The one road of requests to the service.
    const Requests& requests() const { return m_requests; }
    Kept kept() const { return m_kept; }

protected:
    friend class Requests;
    // Finishes the writer and writes its JSON at once; nothing is queued while the pipe is closed.
    virtual void send(QSharedPointer<JsonWriter> message) = 0;
    // The same for a request that, while it waits to be written, outlives the UI: by default as send.
    virtual void sendKept(QSharedPointer<JsonWriter> message) { send(std::move(message)); }
    void pro_setKept(const QStringList& kept) { m_kept->set(kept); }

private:
    Requests m_requests;
    Kept m_kept;
};

}  // namespace pav

#endif
