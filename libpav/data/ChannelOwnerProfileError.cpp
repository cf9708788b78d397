#include "pav/ChannelOwnerProfileError.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelOwnerProfileError::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::nameField("error", &D::error, OwnerProfileError::staticMetaObject, OwnerProfileError::Unknown),
    F::textField("cookie", &D::cookie),
};

}  // namespace

bool ChannelOwnerProfileError::operator==(const ChannelOwnerProfileError& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelOwnerProfileError& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelOwnerProfileError& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
