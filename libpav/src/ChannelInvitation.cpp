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
    F::decimalField("timestamp", &D::timestamp),
    F::nameField("status", &D::status, ChannelInvitationStatus::staticMetaObject, ChannelInvitationStatus::Unknown),
};

}  // namespace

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
