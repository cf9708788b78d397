#include "pav/TpaJoinInvitation.h"

#include "pav/Log.h"
#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = TpaJoinInvitation::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("tpaUri", &D::tpaUri),   F::textField("status", &D::status),         F::textField("id", &D::id),
    F::textField("userUri", &D::userUri), F::textField("expiryTime", &D::expiryTime),
};

}  // namespace

TpaJoinInvitation::TpaJoinInvitation(const QString& tpaUri, const QString& status, const QString& id,
                                     const QString& userUri, const QString& expiryTime) {
    D& d = editFields();
    d.tpaUri = tpaUri;
    d.status = status;
    d.id = id;
    d.userUri = userUri;
    d.expiryTime = expiryTime;
}

bool TpaJoinInvitation::operator==(const TpaJoinInvitation& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void TpaJoinInvitation::loadJoinFromJSON(const iface::JsonReaderAttribute& element) {
    PAV_LOG_BARE(1) << "loadJoinFromJSON:";
    detail::readFields(editFields(), element, st_fields);
    PAV_LOG_BARE(1) << "tpaUri:" << tpaUri();
}

void fromJson(TpaJoinInvitation& record, const iface::JsonReaderAttribute& element) {
    record.loadJoinFromJSON(element);
}

void toJson(const TpaJoinInvitation& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
