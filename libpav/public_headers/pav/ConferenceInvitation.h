// An invitation into a conference, of the list "conferenceInvitation", implicitly shared. Its
// timestamp travels as unsigned decimal text (an element without it gives 0), its conference URI is
// written lower-cased.
#ifndef PAV_CONFERENCEINVITATION_H
#define PAV_CONFERENCEINVITATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ConferenceInvitationFields : QSharedData {
    QString id;
    QString conferenceUri;
    QString invitee;
    QString invitor;
    qint64 timestamp = 0;
    QString status;
};

class ConferenceInvitation : public detail::SharedRecord<ConferenceInvitationFields> {
public:
    using Fields = ConferenceInvitationFields;

    ConferenceInvitation() = default;
    ConferenceInvitation(const QString& id, const QString& conferenceUri, const QString& invitee,
                         const QString& invitor, qint64 timestamp, const QString& status);

    const QString& id() const { return m_d->id; }
    ConferenceInvitation& setId(const QString& id) {
        m_d->id = id;
        return *this;
    }
    const QString& conferenceUri() const { return m_d->conferenceUri; }
    ConferenceInvitation& setConferenceUri(const QString& conferenceUri) {
        m_d->conferenceUri = conferenceUri;
        return *this;
    }
    const QString& invitee() const { return m_d->invitee; }
    ConferenceInvitation& setInvitee(const QString& invitee) {
        m_d->invitee = invitee;
        return *this;
    }
    const QString& invitor() const { return m_d->invitor; }
    ConferenceInvitation& setInvitor(const QString& invitor) {
        m_d->invitor = invitor;
        return *this;
    }
    qint64 timestamp() const { return m_d->timestamp; }
    ConferenceInvitation& setTimestamp(qint64 timestamp) {
        m_d->timestamp = timestamp;
        return *this;
    }
    const QString& status() const { return m_d->status; }
    ConferenceInvitation& setStatus(const QString& status) {
        m_d->status = status;
        return *this;
    }

    bool operator==(const ConferenceInvitation& other) const;
    bool operator!=(const ConferenceInvitation& other) const { return !(*this == other); }
};

void fromJson(ConferenceInvitation& record, const iface::JsonReaderAttribute& element);
void toJson(const ConferenceInvitation& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ConferenceInvitation& record) { return record.id(); }

}  // namespace pav

#endif
