// An invitation to a channel, of the list "channelInvitation", implicitly shared. Each field
// travels under its own name; the status by name, the timestamp as unsigned decimal text that an
// element without it (or with text that is no number) sets to 0.
#ifndef PAV_CHANNELINVITATION_H
#define PAV_CHANNELINVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/ChannelInvitationStatus.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelInvitationFields : QSharedData {
    bool incoming = true;
    QString id;
    QString channelUri;
    QString inviteMessage;
    QString userUri;
    qint64 timestamp = 0;
    int status = ChannelInvitationStatus::Unknown;
};

class ChannelInvitation : public detail::SharedRecord<ChannelInvitationFields> {
public:
    using Fields = ChannelInvitationFields;

    ChannelInvitation() = default;
    ChannelInvitation(bool incoming, const QString& id, const QString& channelUri, const QString& inviteMessage,
                      const QString& userUri, qint64 timestamp, ChannelInvitationStatus::Type status);

    bool incoming() const { return m_d->incoming; }
    QString id() const { return m_d->id; }
    QString channelUri() const { return m_d->channelUri; }
    QString inviteMessage() const { return m_d->inviteMessage; }
    QString userUri() const { return m_d->userUri; }
    qint64 timestamp() const { return m_d->timestamp; }
    ChannelInvitationStatus::Type status() const { return ChannelInvitationStatus::Type(m_d->status); }

    void setIncoming(bool incoming) { m_d->incoming = incoming; }
    void setId(const QString& id) { m_d->id = id; }
    void setChannelUri(const QString& channelUri) { m_d->channelUri = channelUri; }
    void setInviteMessage(const QString& inviteMessage) { m_d->inviteMessage = inviteMessage; }
    void setUserUri(const QString& userUri) { m_d->userUri = userUri; }
    void setTimestamp(qint64 timestamp) { m_d->timestamp = timestamp; }
    void setStatus(ChannelInvitationStatus::Type status) { m_d->status = status; }

    // id, channelUri, inviteMessage, userUri, timestamp, status, incoming.
    bool operator==(const ChannelInvitation& other) const;
    bool operator!=(const ChannelInvitation& other) const { return !(*this == other); }
};

void fromJson(ChannelInvitation& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelInvitation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ChannelInvitation& record) { return record.id(); }

}  // namespace pav

#endif
