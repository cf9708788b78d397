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

void Requests::sendKept(const QSharedPointer<JsonWriter>& request) const { prv_send(request, false, true); }

void Requests::sendKept(RequestName name, RequestTexts texts) const { sendKept(make(name, texts)); }

void Requests::send(RequestName name, RequestTexts texts) const { send(make(name, texts)); }

void Requests::sendOwn(const QSharedPointer<JsonWriter>& request) const { prv_send(request, true); }

void Requests::sendOwn(RequestName name, RequestTexts texts) const { sendOwn(make(name, texts)); }

void Requests::prv_send(const QSharedPointer<JsonWriter>& request, bool own, bool kept) const {
    if (!own)
        m_users.insert(request->name());
    else if (request->type() == JsonWriter::Object)
        request->addAttribute(QStringLiteral("cookie"), st_ownCookie);
    else
        m_ownBare.insert(request->name());
    if (kept)
        m_pipe.sendKept(request);
    else
        m_pipe.send(request);
}

bool Requests::answeredOwn(const QString& name, const QString& cookie) const {
    if (cookie == QLatin1String(st_ownCookie)) return true;
    return cookie.isEmpty() && m_ownBare.contains(name) && !m_users.contains(name);
}

}  // namespace pav
