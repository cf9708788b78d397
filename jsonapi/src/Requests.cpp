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

void Requests::send(const QSharedPointer<JsonWriter>& request) const { m_pipe.send(request); }

void Requests::send(RequestName name, RequestTexts texts) const { send(make(name, texts)); }

}  // namespace pav
