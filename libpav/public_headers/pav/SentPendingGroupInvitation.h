// An invitation to a group that the user sent, of the groups service's list
// "groupInvitationSent", keyed by its invitation id in lower case; implicitly shared.
#ifndef PAV_SENTPENDINGGROUPINVITATION_H
#define PAV_SENTPENDINGGROUPINVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct SentPendingGroupInvitationFields : QSharedData {
    QString groupUri;
    QString invitationId;
    QString invitee;
    qint64 timestamp = 0;
    bool invitationRejectedByInvitee = false;
    QString inviteMessage;
};

class SentPendingGroupInvitation : public detail::SharedRecord<SentPendingGroupInvitationFields> {
public:
    using Fields = SentPendingGroupInvitationFields;

    SentPendingGroupInvitation() = default;
    // Not rejected.
    SentPendingGroupInvitation(const QString& groupUri, const QString& invitationId, const QString& invitee,
                               qint64 timestamp, const QString& inviteMessage);
    SentPendingGroupInvitation(const SentPendingGroupInvitation&) = default;
    SentPendingGroupInvitation& operator=(const SentPendingGroupInvitation&) = default;
    virtual ~SentPendingGroupInvitation() = default;

    const QString& groupUri() const { return m_d->groupUri; }
    const QString& invitationId() const { return m_d->invitationId; }
    const QString& invitee() const { return m_d->invitee; }
    qint64 timestamp() const { return m_d->timestamp; }
    bool invitationRejectedByInvitee() const { return m_d->invitationRejectedByInvitee; }
    const QString& inviteMessage() const { return m_d->inviteMessage; }

    // Each member under the field's name when present with its JSON kind; "timestamp" is signed
    // decimal text, skipped when empty and 0 when no number.
    void readJson(const iface::JsonReaderAttribute& element);
    // "groupUri", "invitationId", "invitee", "invitationRejectedByInvitee", "message" (the invite
    // message) when not empty, "timestamp".
    void writeJson(JsonWriter& object) const;

    bool operator==(const SentPendingGroupInvitation& other) const;
    bool operator!=(const SentPendingGroupInvitation& other) const { return !(*this == other); }
};

inline void fromJson(SentPendingGroupInvitation& record, const iface::JsonReaderAttribute& element) {
    record.readJson(element);
}
inline void toJson(const SentPendingGroupInvitation& record, const QSharedPointer<JsonWriter>& object) {
    record.writeJson(*object);
}
inline QString recordKey(const SentPendingGroupInvitation& record) { return record.invitationId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::SentPendingGroupInvitation)

#endif
