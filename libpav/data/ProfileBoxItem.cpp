#include "pav/ProfileBoxItem.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ProfileBoxItem::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("tpaUri", &D::tpaUri),           F::textField("icon", &D::icon),
    F::textField("itemId", &D::itemId),           F::flagField("read", &D::read),
    F::textField("timestamp", &D::timestamp),     F::textField("text", &D::text),
    F::textField("parentBoxId", &D::parentBoxId),
};

}  // namespace

bool ProfileBoxItem::operator==(const ProfileBoxItem& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ProfileBoxItem& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ProfileBoxItem& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
