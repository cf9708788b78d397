#include "pav/Requests.h"

#include "pav/JsonPipe.h"

namespace pav {

QSharedPointer<JsonWriter> Requests::make(RequestName name, int type) {
    return QSharedPointer<JsonWriter>(new JsonWriter(QString::fromUtf8(name.text()), type));
}

QSharedPointer<JsonWriter> Requests::make(RequestName name, RequestTexts texts) {
    const QSharedPointer<JsonWriter> request = make(name);
    for (const auto& text : texts) request->addAttribute(QString::fromUtf8(text.first), text.second);
    return request;
}

void Requests::send(const QSharedPointer<JsonWriter>& request) const { prv_send(request, false); }

void Requests::send(RequestName name, RequestTexts texts) const { send(make(name, texts)); }

void Requests::sendOwn(const QSharedPointer<JsonWriter>& request) const { prv_send(request, true); }

void Requests::sendOwn(RequestName name, RequestTexts texts) const { sendOwn(make(name, texts)); }

void Requests::prv_send(const QSharedPointer<JsonWriter>& request, bool own) const {
    const qint64 now = m_clock.elapsed();
    QList<Sent>& sent = m_sent[request->name()];
    while (!sent.isEmpty() && now - sent.first().atMs > st_answeredWithinMs) sent.removeFirst();
    sent.append({now, own});
    m_pipe.send(request);
}

bool Requests::answeredOwn(const QString& name) const {
    const auto found = m_sent.find(name);
    if (found == m_sent.end()) return false;
    const qint64 now = m_clock.elapsed();
    QList<Sent>& sent = found.value();
    while (!sent.isEmpty() && now - sent.first().atMs > st_answeredWithinMs) sent.removeFirst();
    // One that no longer waits for its answer is the user's: they hear of it.
    return !sent.isEmpty() && sent.takeFirst().own;
}

}  // namespace pav
