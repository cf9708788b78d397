// An invitation to a group that the user received, of the groups service's list
// "groupInvitation", keyed by its invitation id in lower case; implicitly shared.
#ifndef PAV_PENDINGGROUPINVITATION_H
#define PAV_PENDINGGROUPINVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PendingGroupInvitationFields : QSharedData {
    QString groupName;
    QString invitationId;
    QString inviterDisplayName;
    QString inviterUri;
    QString groupDescription;
    QString inviteMessage;
    quint64 timestamp = 0;
    QString securityQuestion;
    bool isUnread = false;
    // As the groups service names it.
    QString state;
};

class PendingGroupInvitation : public detail::SharedRecord<PendingGroupInvitationFields> {
public:
    using Fields = PendingGroupInvitationFields;

    PendingGroupInvitation() = default;
    PendingGroupInvitation(const QString& groupName, const QString& invitationId, const QString& inviterDisplayName,
                           const QString& inviterUri, const QString& groupDescription, const QString& inviteMessage,
                           quint64 timestamp, const QString& securityQuestion, bool isUnread, const QString& state);
    // No display name, read, in state "New".
    PendingGroupInvitation(const QString& groupName, const QString& invitationId, const QString& inviterUri,
                           const QString& groupDescription, const QString& inviteMessage, quint64 timestamp,
                           const QString& securityQuestion);
    PendingGroupInvitation(const PendingGroupInvitation&) = default;
    PendingGroupInvitation& operator=(const PendingGroupInvitation&) = default;
    virtual ~PendingGroupInvitation() = default;

    const QString& groupName() const { return m_d->groupName; }
    const QString& invitationId() const { return m_d->invitationId; }
    const QString& inviterDisplayName() const { return m_d->inviterDisplayName; }
    const QString& inviterUri() const { return m_d->inviterUri; }
    const QString& groupDescription() const { return m_d->groupDescription; }
    const QString& inviteMessage() const { return m_d->inviteMessage; }
    quint64 timestamp() const { return m_d->timestamp; }
    const QString& securityQuestion() const { return m_d->securityQuestion; }
    bool isUnread() const { return m_d->isUnread; }
    const QString& state() const { return m_d->state; }

    // Each member under the field's name when present with its JSON kind; "timestamp" is unsigned
    // decimal text, skipped when empty and 0 when no number.
    void readJson(const iface::JsonReaderAttribute& element);
    // "groupName", "invitationId", "inviterContactUri", "groupDescription", "inviteMessage",
    // "securityQuestion" when not empty, "timestamp".
    void writeJson(JsonWriter& object) const;

    bool operator==(const PendingGroupInvitation& other) const;
    bool operator!=(const PendingGroupInvitation& other) const { return !(*this == other); }
};

inline void fromJson(PendingGroupInvitation& record, const iface::JsonReaderAttribute& element) {
    record.readJson(element);
}
inline void toJson(const PendingGroupInvitation& record, const QSharedPointer<JsonWriter>& object) {
    record.writeJson(*object);
}
inline QString recordKey(const PendingGroupInvitation& record) { return record.invitationId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::PendingGroupInvitation)

#endif
