#include "pav/GroupMessageJsonAdapter.h"

#include "pav/detail/RecordFields.h"

namespace pav {

Message GroupMessageJsonAdapter::fromJson(const iface::JsonReaderAttribute& element, const Message& base) const {
    const iface::JsonReaderNode object = element.toNode();
    QString id = base.id();
    bool incoming = base.incoming();
    QString senderUri = base.senderUri();
    QString text = base.text();
    qint64 timestamp = base.timestamp();
    iface::JsonReaderAttribute(object, "messageId").read(id);
    iface::JsonReaderAttribute(object, "incoming").read(incoming);
    iface::JsonReaderAttribute(object, "senderUri").read(senderUri);
    iface::JsonReaderAttribute(object, "message").read(text);
    QString stamp;
    if (iface::JsonReaderAttribute(object, "timestamp").read(stamp)) timestamp = detail::decimalValue(stamp);
    Message message = base;
    message.setMessageId(MessageId(QString(), id));
    message.setIncoming(incoming).setSenderUri(senderUri).setType(MessageType::Text).setText(text);
    message.setTimestamp(timestamp);
    // The groups service says of an own message whether it reached every member ("Delivered") or
    // not yet ("Sent").
    QString status;
    if (iface::JsonReaderAttribute(object, "status").read(status))
        message.editFields().status =
            detail::enumValue(MessageStatus::staticMetaObject, status, MessageStatus::NotSupported);
    return message;
}

void GroupMessageJsonAdapter::toJson(const Message& message, const Writer& array) const {
    const Writer object = array->addChild(QString(), JsonWriter::Object);
    if (!object) return;
    object->addAttribute(QStringLiteral("messageId"), message.id());
    object->addAttribute(QStringLiteral("incoming"), message.incoming());
    object->addAttribute(QStringLiteral("senderUri"), message.senderUri());
    object->addAttribute(QStringLiteral("message"), message.text());
    object->addAttribute(QStringLiteral("timestamp"), QString::number(message.timestamp()));
    if (message.status() != MessageStatus::NotSupported)
        object->addAttribute(QStringLiteral("status"),
                             detail::enumName(MessageStatus::staticMetaObject, message.status()));
}

QString GroupMessageJsonAdapter::keyFromJson(const iface::JsonReaderAttribute& element) const {
    QString key;
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "messageId").read(key);
    return key;
}

void GroupMessageJsonAdapter::writeKey(const QString& key, const Writer& object) const {
    object->addAttribute(QStringLiteral("messageId"), key);
}

}  // namespace pav
