#include "pav/TpaDownloadInvitation.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = TpaDownloadInvitation::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("tpaUri", &D::tpaUri),
    F::textField("status", &D::status),
    F::textField("id", &D::id),
    F::textField("userUri", &D::userUri),
    F::textField("timestamp", &D::timestamp),
    F::flagField("read", &D::read, F::Never),
};

}  // namespace

TpaDownloadInvitation::TpaDownloadInvitation(const QString& tpaUri, const QString& status, const QString& id,
                                             const QString& userUri, const QString& timestamp, bool read) {
    D& d = editFields();
    d.tpaUri = tpaUri;
    d.status = status;
    d.id = id;
    d.userUri = userUri;
    d.timestamp = timestamp;
    d.read = read;
}

bool TpaDownloadInvitation::operator==(const TpaDownloadInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void TpaDownloadInvitation::loadFromJSON(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void fromJson(TpaDownloadInvitation& record, const iface::JsonReaderAttribute& element) {
    record.loadFromJSON(element);
}

void toJson(const TpaDownloadInvitation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
