// One chat message as the core's list "message" carries it; implicitly shared (copied on write).
// The payload holds the text or the id of the related record, by type.
#ifndef PAV_MESSAGE_H
#define PAV_MESSAGE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/MessageId.h"
#include "pav/MessageStatus.h"
#include "pav/MessageType.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QDateTime>
#include <QtCore/QSharedData>
#include <QtCore/QString>

#include <initializer_list>

namespace pav {

// Enumerations as their numbers.
struct MessageFields : QSharedData {
    QString id;
    QString conv;
    int status = MessageStatus::NotSupported;
    bool incoming = false;
    QString senderUri;
    qint64 timestamp = 0;
    int type = MessageType::Unknown;
    QString payload;
    QString tpaJoinInvitationId;
    QString channelInvitationId;
};

class Message : public detail::SharedRecord<MessageFields> {
public:
    using Fields = MessageFields;

    static Message create(const QString& id, bool incoming, MessageStatus::Type status, const QString& senderUri,
                          MessageType::Type type, qint64 timestamp);

    const QString& id() const { return m_d->id; }
    const QString& conv() const { return m_d->conv; }
    // "pavpim://conversation/" and the conversation id.
    QString conversationUri() const;
    MessageId messageId() const { return MessageId(m_d->conv, m_d->id); }
    MessageStatus::Type status() const { return MessageStatus::Type(m_d->status); }
    bool incoming() const { return m_d->incoming; }
    const QString& senderUri() const { return m_d->senderUri; }
    // Seconds since the epoch.
    qint64 timestamp() const { return m_d->timestamp; }
    // The timestamp taken as an unsigned 32-bit count of seconds.
    QDateTime dateTime() const;
    MessageType::Type type() const { return MessageType::Type(m_d->type); }

    // The payload when the type carries that payload, else empty.
    QString text() const;
    QString fileTransferId() const;
    QString pictureTransferId() const;
    QString confInviteRequestId() const;
    QString locationId() const;
    QString callEventId() const;
    QString tpaJoinInvitationId() const;
    // Whatever the type.
    const QString& channelInvitationId() const { return m_d->channelInvitationId; }
    // Received and not read.
    bool isUnread() const { return m_d->incoming && m_d->status != MessageStatus::Read; }

    Message& setId(const QString& id);
    Message& setMessageId(const MessageId& key);
    Message& setIncoming(bool incoming);
    Message& setSenderUri(const QString& senderUri);
    Message& setTimestamp(qint64 timestamp);
    Message& setType(MessageType::Type type);
    // Only on a Text or TpaJoinInvitation record: set the type first.
    Message& setText(const QString& text);
    // Only on a ConfIncomingInviteReq record.
    Message& setConfInviteRequestId(const QString& id);

    // id, status, incoming, senderUri, timestamp, conv, type and payload; not the invitation ids.
    bool operator==(const Message& other) const;
    bool operator!=(const Message& other) const { return !(*this == other); }

private:
    QString prv_payloadIf(std::initializer_list<int> types) const;
};

}  // namespace pav

#endif
