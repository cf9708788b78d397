#include "pav/SentPendingGroupInvitation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = SentPendingGroupInvitation::Fields;
using F = detail::Field<D>;
// Reading order.
const F st_fields[] = {
    F::textField("groupUri", &D::groupUri),
    F::textField("invitationId", &D::invitationId),
    F::textField("invitee", &D::invitee),
    F::textField("inviteMessage", &D::inviteMessage),
    F::flagField("invitationRejectedByInvitee", &D::invitationRejectedByInvitee),
    F::decimalField("timestamp", &D::timestamp),
};

}  // namespace

SentPendingGroupInvitation::SentPendingGroupInvitation(const QString& groupUri, const QString& invitationId,
                                                       const QString& invitee, qint64 timestamp,
                                                       const QString& inviteMessage) {
    D& d = editFields();
    d.groupUri = groupUri;
    d.invitationId = invitationId;
    d.invitee = invitee;
    d.timestamp = timestamp;
    d.inviteMessage = inviteMessage;
}

void SentPendingGroupInvitation::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void SentPendingGroupInvitation::writeJson(JsonWriter& object) const {
    const D& d = fields();
    object.addAttribute(QStringLiteral("groupUri"), d.groupUri);
    object.addAttribute(QStringLiteral("invitationId"), d.invitationId);
    object.addAttribute(QStringLiteral("invitee"), d.invitee);
    object.addAttribute(QStringLiteral("invitationRejectedByInvitee"), d.invitationRejectedByInvitee);
    if (!d.inviteMessage.isEmpty()) object.addAttribute(QStringLiteral("message"), d.inviteMessage);
    object.addAttribute(QStringLiteral("timestamp"), QString::number(d.timestamp));
}

bool SentPendingGroupInvitation::operator==(const SentPendingGroupInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

}  // namespace pav
