#include "pav/GroupQRCode.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupQRCode::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("groupUri", &D::groupUri),
    F::textField("qrcode", &D::qrcode),
    F::textField("cookie", &D::cookie),
};

}  // namespace

bool GroupQRCode::operator==(const GroupQRCode& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupQRCode& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupQRCode& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
