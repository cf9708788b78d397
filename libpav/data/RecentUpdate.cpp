#include "pav/RecentUpdate.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = RecentUpdate::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("userUri", &D::userUri),
    F::textField("newData", &D::newData),
    F::textField("oldData", &D::oldData),
    F::textField("tpaUri", &D::tpaUri),
    F::flagField("read", &D::read),
    F::textField("type", &D::type),
    F::decimalField("timestamp", &D::timestamp),
    F::textField("id", &D::id),
};

}  // namespace

bool RecentUpdate::operator==(const RecentUpdate& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(RecentUpdate& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const RecentUpdate& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
