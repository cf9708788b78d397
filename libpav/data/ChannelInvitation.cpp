#include "pav/ChannelInvitation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelInvitation::Fields;
using F = detail::Field<D>;
const F st_fields[] = {
    F::flagField("incoming", &D::incoming),
    F::textField("id", &D::id),
    F::textField("channelUri", &D::channelUri),
    F::textField("inviteMessage", &D::inviteMessage),
    F::textField("userUri", &D::userUri),
    F::nameField("status", &D::status, ChannelInvitationStatus::staticMetaObject, ChannelInvitationStatus::Unknown),
    F::stampField("timestamp", &D::timestamp),
};

}  // namespace

ChannelInvitation::ChannelInvitation(bool incoming, const QString& id, const QString& channelUri,
                                     const QString& inviteMessage, const QString& userUri, qint64 timestamp,
                                     ChannelInvitationStatus::Type status) {
    m_d->incoming = incoming;
    m_d->id = id;
    m_d->channelUri = channelUri;
    m_d->inviteMessage = inviteMessage;
    m_d->userUri = userUri;
    m_d->timestamp = timestamp;
    m_d->status = status;
}

bool ChannelInvitation::operator==(const ChannelInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelInvitation& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelInvitation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
