#include "pav/GroupContact.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupContact::Fields;
using F = detail::Field<D>;

void readName(D& data, const iface::JsonReaderAttribute& member) { member.read(data.displayName); }
// By the name shown: an empty display name equals one that is the PIN.
QString shownName(const D& data) { return data.displayName.isEmpty() ? data.pin : data.displayName; }
void writeName(const D& data, JsonWriter& object) {
    object.addAttribute(QStringLiteral("displayName"), shownName(data));
}
bool sameName(const D& a, const D& b) { return shownName(a) == shownName(b); }

const F st_fields[] = {
    F::textField("uri", &D::uri),
    F::textField("pin", &D::pin),
    F::customField("displayName", readName, writeName, sameName),
    F::textField("avatar", &D::avatar),
    F::flagField("outOfCoverage", &D::outOfCoverage),
    F::decimalField("avatarTimestamp", &D::avatarTimestamp, F::Decimal, F::Never),
};

}  // namespace

bool GroupContact::operator==(const GroupContact& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupContact& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupContact& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
