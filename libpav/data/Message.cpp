#include "pav/Message.h"

#include "pav/UserUri.h"

namespace pav {

Message Message::create(const QString& id, bool incoming, MessageStatus::Type status, const QString& senderUri,
                        MessageType::Type type, qint64 timestamp) {
    Message message;
    Fields& d = message.editFields();
    d.id = id;
    d.incoming = incoming;
    d.status = status;
    d.senderUri = senderUri;
    d.type = type;
    d.timestamp = timestamp;
    return message;
}

QString Message::conversationUri() const { return UserUri::conversationUri(m_d->conv); }

QDateTime Message::dateTime() const { return QDateTime::fromSecsSinceEpoch(qint64(quint32(m_d->timestamp))); }

QString Message::prv_payloadIf(std::initializer_list<int> types) const {
    for (const int type : types)
        if (m_d->type == type) return m_d->payload;
    return QString();
}

QString Message::text() const {
    return prv_payloadIf({MessageType::Text, MessageType::Broadcast, MessageType::TpaJoinInvitation});
}
QString Message::fileTransferId() const { return prv_payloadIf({MessageType::FileTransfer}); }
QString Message::pictureTransferId() const {
    return prv_payloadIf({MessageType::PictureTransfer, MessageType::HighQualityPictureReq});
}
QString Message::confInviteRequestId() const { return prv_payloadIf({MessageType::ConfIncomingInviteReq}); }
QString Message::locationId() const { return prv_payloadIf({MessageType::Location}); }
QString Message::callEventId() const { return prv_payloadIf({MessageType::CallEvent}); }
QString Message::tpaJoinInvitationId() const {
    return m_d->type == MessageType::TpaJoinInvitation ? m_d->tpaJoinInvitationId : QString();
}

Message& Message::setId(const QString& id) {
    m_d->id = id;
    return *this;
}

Message& Message::setMessageId(const MessageId& key) {
    m_d->conv = key.conv();
    m_d->id = key.id();
    return *this;
}

Message& Message::setIncoming(bool incoming) {
    m_d->incoming = incoming;
    return *this;
}

Message& Message::setSenderUri(const QString& senderUri) {
    m_d->senderUri = senderUri;
    return *this;
}

Message& Message::setTimestamp(qint64 timestamp) {
    m_d->timestamp = timestamp;
    return *this;
}

Message& Message::setType(MessageType::Type type) {
    m_d->type = type;
    return *this;
}

Message& Message::setText(const QString& text) {
    if (m_d->type == MessageType::Text || m_d->type == MessageType::TpaJoinInvitation) m_d->payload = text;
    return *this;
}

Message& Message::setConfInviteRequestId(const QString& id) {
    if (m_d->type == MessageType::ConfIncomingInviteReq) m_d->payload = id;
    return *this;
}

bool Message::operator==(const Message& other) const {
    if (sharesData(other)) return true;
    const Fields& a = *m_d;
    const Fields& b = *other.m_d;
    return a.id == b.id && a.status == b.status && a.incoming == b.incoming && a.senderUri == b.senderUri &&
           a.timestamp == b.timestamp && a.conv == b.conv && a.type == b.type && a.payload == b.payload;
}

}  // namespace pav
