#include "pav/GroupList.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = GroupList::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("name", &D::name),
    F::flagField("isListCommentsUpdated", &D::isListCommentsUpdated),
    F::textField("uri", &D::uri),
    F::flagField("isListUpdated", &D::isListUpdated),
    F::numberField("assignedToMe", &D::assignedToMe),
    F::numberField("pending", &D::pending),
};

}  // namespace

bool GroupList::operator==(const GroupList& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(GroupList& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const GroupList& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
