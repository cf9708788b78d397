#include "pav/PendingContact.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PendingContact::Fields;
using F = detail::Field<D>;

const QString st_idPrefix = QStringLiteral("pavpim://invitationid/");

void readId(D& data, const iface::JsonReaderAttribute& member) {
    QString id;
    if (member.read(id)) data.id = st_idPrefix + id;
}
void writeId(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("id"),
                        data.id.startsWith(st_idPrefix) ? data.id.mid(st_idPrefix.size()) : QStringLiteral("-1"));
}
bool sameId(const D& a, const D& b) { return a.id == b.id; }

// Shorter texts are no status at all.
void readStatus(D& data, const iface::JsonReaderAttribute& member) {
    QString name;
    if (member.read(name) && name.size() >= 3)
        data.status = detail::enumValue(PendingContactStatus::staticMetaObject, name, PendingContactStatus::New);
}
void writeStatus(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("status"),
                        detail::enumName(PendingContactStatus::staticMetaObject, data.status));
}
bool sameStatus(const D& a, const D& b) { return a.status == b.status; }

F unsignedDecimal(const char* name, qint64 D::*member) {
    F f = F::decimalField(name, member, F::DecimalText);
    f.isUnsigned = true;
    return f;
}

const F st_fields[] = {
    F::textField("userUri", &D::userUri),        F::customField("id", readId, writeId, sameId),
    F::flagField("incoming", &D::incoming),      F::flagField("read", &D::read),
    F::textField("greeting", &D::greeting),      F::customField("status", readStatus, writeStatus, sameStatus),
    unsignedDecimal("timestamp", &D::timestamp), F::textField("securityQuestion", &D::securityQuestion, F::NotEmpty),
};

}  // namespace

PendingContact::PendingContact(const QString& id, const QString& userUri, const QString& greeting,
                               PendingContactStatus::Type status, const QString& securityQuestion, bool incoming,
                               quint64 timestamp, bool read) {
    m_d->id = id;
    m_d->userUri = userUri;
    m_d->greeting = greeting;
    m_d->status = status;
    m_d->securityQuestion = securityQuestion;
    m_d->incoming = incoming;
    m_d->timestamp = qint64(timestamp);
    m_d->read = read;
}

void PendingContact::readJson(const iface::JsonReaderAttribute& element) { fromJson(*this, element); }

PendingContactStatus::Type PendingContact::statusFromString(const QString& name, PendingContactStatus::Type fallback) {
    return PendingContactStatus::Type(detail::enumValue(PendingContactStatus::staticMetaObject, name, fallback));
}

bool PendingContact::operator==(const PendingContact& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(PendingContact& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const PendingContact& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
