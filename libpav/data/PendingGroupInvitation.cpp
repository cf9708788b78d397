#include "pav/PendingGroupInvitation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PendingGroupInvitation::Fields;
using F = detail::Field<D>;

void readTimestamp(D& data, const iface::JsonReaderAttribute& member) {
    QString text;
    if (!member.read(text) || text.isEmpty()) return;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    data.timestamp = ok ? value : 0;
}
void writeTimestamp(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("timestamp"), QString::number(data.timestamp));
}
bool sameTimestamp(const D& a, const D& b) { return a.timestamp == b.timestamp; }

// Reading order.
const F st_fields[] = {
    F::textField("groupName", &D::groupName),
    F::textField("invitationId", &D::invitationId),
    F::textField("inviterUri", &D::inviterUri),
    F::textField("groupDescription", &D::groupDescription),
    F::textField("inviteMessage", &D::inviteMessage),
    F::customField("timestamp", readTimestamp, writeTimestamp, sameTimestamp),
    F::textField("securityQuestion", &D::securityQuestion),
    F::flagField("isUnread", &D::isUnread),
    F::textField("inviterDisplayName", &D::inviterDisplayName),
    F::textField("state", &D::state),
};

}  // namespace

PendingGroupInvitation::PendingGroupInvitation(const QString& groupName, const QString& invitationId,
                                               const QString& inviterDisplayName, const QString& inviterUri,
                                               const QString& groupDescription, const QString& inviteMessage,
                                               quint64 timestamp, const QString& securityQuestion, bool isUnread,
                                               const QString& state) {
    D& d = editFields();
    d.groupName = groupName;
    d.invitationId = invitationId;
    d.inviterDisplayName = inviterDisplayName;
    d.inviterUri = inviterUri;
    d.groupDescription = groupDescription;
    d.inviteMessage = inviteMessage;
    d.timestamp = timestamp;
    d.securityQuestion = securityQuestion;
    d.isUnread = isUnread;
    d.state = state;
}

PendingGroupInvitation::PendingGroupInvitation(const QString& groupName, const QString& invitationId,
                                               const QString& inviterUri, const QString& groupDescription,
                                               const QString& inviteMessage, quint64 timestamp,
                                               const QString& securityQuestion)
    : PendingGroupInvitation(groupName, invitationId, QString(), inviterUri, groupDescription, inviteMessage, timestamp,
                             securityQuestion, false, QStringLiteral("New")) {}

void PendingGroupInvitation::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void PendingGroupInvitation::writeJson(JsonWriter& object) const {
    const D& d = fields();
    object.addAttribute(QStringLiteral("groupName"), d.groupName);
    object.addAttribute(QStringLiteral("invitationId"), d.invitationId);
    object.addAttribute(QStringLiteral("inviterContactUri"), d.inviterUri);
    object.addAttribute(QStringLiteral("groupDescription"), d.groupDescription);
    object.addAttribute(QStringLiteral("inviteMessage"), d.inviteMessage);
    if (!d.securityQuestion.isEmpty()) object.addAttribute(QStringLiteral("securityQuestion"), d.securityQuestion);
    writeTimestamp(d, object);
}

bool PendingGroupInvitation::operator==(const PendingGroupInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

}  // namespace pav
