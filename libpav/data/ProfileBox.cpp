#include "pav/ProfileBox.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ProfileBox::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("tpaUri", &D::tpaUri),
    F::textField("boxId", &D::boxId),
    F::textField("userUri", &D::userUri),
};

}  // namespace

bool ProfileBox::operator==(const ProfileBox& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ProfileBox& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ProfileBox& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
