#include "pav/GroupMember.h"

#include "pav/detail/RecordFields.h"
#include "pav/qstringHash.h"

namespace pav {

namespace {

using D = GroupMember::Fields;
using F = detail::Field<D>;

// The writer's order; noLongerMember is read but never written nor compared.
const F st_fields[] = {
    F::flagField("isAdmin", &D::isAdmin),
    F::textField("uri", &D::uri),
};

}  // namespace

bool GroupMember::operator==(const GroupMember& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

std::size_t hash_value(const GroupMember& member) { return qstringHash(member.uri()); }

void fromJson(GroupMember& record, const iface::JsonReaderAttribute& element) {
    GroupMember::Fields& fields = record.editFields();
    detail::readFields(fields, element, st_fields);
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "noLongerMember").read(fields.noLongerMember);
}

void toJson(const GroupMember& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
