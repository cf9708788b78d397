#include "pav/MessageId.h"

namespace pav {

MessageId MessageId::fromJson(const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    QString conv;
    QString id;
    iface::JsonReaderAttribute(object, "id").read(id);
    iface::JsonReaderAttribute(object, "conv").read(conv);
    return MessageId(conv, id);
}

void MessageId::toJson(const QSharedPointer<JsonWriter>& object) const {
    object->addAttribute(QStringLiteral("id"), m_id);
    object->addAttribute(QStringLiteral("conv"), m_conv);
}

}  // namespace pav
