#include "pav/ConferenceInvitation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ConferenceInvitation::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("id", &D::id),
    F::textField("conferenceUri", &D::conferenceUri, F::LowerCase),
    F::textField("invitee", &D::invitee),
    F::textField("invitor", &D::invitor),
    F::stampField("timestamp", &D::timestamp),
    F::textField("status", &D::status),
};

}  // namespace

ConferenceInvitation::ConferenceInvitation(const QString& id, const QString& conferenceUri, const QString& invitee,
                                           const QString& invitor, qint64 timestamp, const QString& status) {
    m_d->id = id;
    m_d->conferenceUri = conferenceUri;
    m_d->invitee = invitee;
    m_d->invitor = invitor;
    m_d->timestamp = timestamp;
    m_d->status = status;
}

bool ConferenceInvitation::operator==(const ConferenceInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ConferenceInvitation& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ConferenceInvitation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
